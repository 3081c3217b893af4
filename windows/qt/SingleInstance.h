#pragma once

#include <QLockFile>
#include <QString>

namespace echorift {

/// The lock that lets one instance of the program run per user. It dies with its process:
/// a lock left behind by a crashed instance is taken over.
class SingleInstance final {
public:
    /// Uses the lock file at `lockPath`.
    explicit SingleInstance(const QString& lockPath = defaultLockPath());
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    /// False while another live instance holds the lock. Otherwise true, and this one holds the
    /// lock until destroyed, or runs without it when the lock file cannot be written.
    bool acquire();

    /// The user's lock file in the system's temporary folder.
    static QString defaultLockPath();

private:
    QLockFile m_lock;
};

} // namespace echorift
