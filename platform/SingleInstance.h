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

    /// True when no other live instance holds the lock; this one then holds it until destroyed.
    bool acquire();

    /// The user's lock file in the system's temporary folder.
    static QString defaultLockPath();

private:
    QLockFile m_lock;
};

} // namespace echorift
