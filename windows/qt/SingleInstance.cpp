#include "SingleInstance.h"

#include <QDir>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace echorift {

SingleInstance::SingleInstance(const QString& lockPath) : m_lock(lockPath) {
    // Only a dead owner makes the lock stale; a long-running instance keeps it however old.
    m_lock.setStaleLockTime(0);
}

bool SingleInstance::acquire() {
    // A lock file that cannot be written at all must not keep the program from starting.
    return m_lock.tryLock(0) || m_lock.error() != QLockFile::LockFailedError;
}

QString SingleInstance::defaultLockPath() {
#ifdef _WIN32
    // The temporary folder is the user's own.
    const QString name = QStringLiteral("echorift.lock");
#else
    // The temporary folder is shared by all users.
    const QString name = QStringLiteral("echorift-%1.lock").arg(::getuid());
#endif
    return QDir(QDir::tempPath()).filePath(name);
}

} // namespace echorift
