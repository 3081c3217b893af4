#pragma once

#include <optional>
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

    /// Tells a second start's WM_COPYDATA apart from any other.
    static constexpr ULONG_PTR HandOverTag = 0x45636872; // "Echr"
    /// Hands `arguments` to `window`, the running instance's main window, as WM_COPYDATA tagged
    /// HandOverTag, and lets it come to the front; false when it did not take them within a few
    /// seconds.
    static bool handOver(const std::wstring& arguments, HWND window);
    /// The text of a second start's WM_COPYDATA, or nothing for another one.
    static std::optional<std::wstring> handedArguments(const COPYDATASTRUCT& data);

private:
    std::wstring m_name;
    HANDLE m_mutex = nullptr;
};

} // namespace echorift
