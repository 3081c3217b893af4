#pragma once

#include <string>

#include <windows.h>

namespace echorift {

/// Lets one instance of the program run per user and session, through a named mutex in the
/// session's namespace that only this user can own. It dies with its process.
class SingleInstance final {
public:
    /// Uses the mutex of this name; by default the user's own.
    explicit SingleInstance(std::wstring name = defaultName());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    /// False while another instance of this user holds the mutex. Otherwise true: this one
    /// holds it until destroyed. An object of the same name that another user made never
    /// answers false: the program then runs without the mutex.
    bool acquire();

    /// "Local\Echorift-" followed by the user's security identifier.
    static std::wstring defaultName();

private:
    std::wstring m_name;
    HANDLE m_mutex = nullptr;
};

} // namespace echorift
