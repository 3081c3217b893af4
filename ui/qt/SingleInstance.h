#pragma once

#include <QLockFile>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

namespace echorift {

/// The lock that lets one instance of the program run per user. It dies with its process:
/// a lock left behind by a crashed instance is taken over.
class SingleInstance final {
public:
    /// Uses the lock file at `lockPath`; an empty path is no lock at all.
    explicit SingleInstance(const QString& lockPath = defaultLockPath());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    /// False while another live instance holds the lock. Otherwise true, and this one holds the
    /// lock until destroyed, or runs without it when no lock can be made.
    bool acquire();
    /// Lets the lock go now rather than when destroyed.
    void release();

    /// Once the lock is held, listens on a local socket beside it for what a second start hands
    /// over and gives each text to `receive`, on this thread. False when it cannot listen: the
    /// program runs on all the same. Needs a running application.
    bool listen(std::function<void(const QString&)> receive);
    /// Hands `arguments` to the instance that holds the lock at `lockPath` and listens beside it;
    /// false when none takes them within a second.
    static bool handOver(const QString& arguments, const QString& lockPath = defaultLockPath());

    /// The user's lock file, in a folder that only the user can write: the runtime folder
    /// (XDG_RUNTIME_DIR) when it is the user's own with mode 0700, else a folder of the user's
    /// own with mode 0700 in the temporary folder. Empty when there is no such folder.
    static QString defaultLockPath();

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace echorift
