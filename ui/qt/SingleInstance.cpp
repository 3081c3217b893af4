#include "ui/qt/SingleInstance.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace echorift {
namespace {

/// True for a real folder (not a link to one) that belongs to this user and that nobody else
/// may write into or look into.
bool isPrivateFolder(const QByteArray& path) {
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::getuid() && (status.st_mode & 077) == 0;
}

/// The private folder for the lock, or empty.
QString privateLockFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && runtime.startsWith('/') && isPrivateFolder(runtime))
        return QFile::decodeName(runtime);
    // The temporary folder is shared by all users: a folder another user made in advance, or a
    // link planted under its name, is never used.
    const QString folder =
        QDir(QDir::tempPath()).filePath(QStringLiteral("echorift-%1").arg(::getuid()));
    const QByteArray encoded = QFile::encodeName(folder);
    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return isPrivateFolder(encoded) ? folder : QString();
}

/// Removes a lock file that this user does not own (only root could have put it into the
/// user's folder) or that is no plain file; false when one is there and stays.
bool clearForeignLock(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    struct stat status {};
    if (::lstat(encoded.constData(), &status) != 0)
        return true;
    if (S_ISREG(status.st_mode) && status.st_uid == ::getuid())
        return true;
    return ::unlink(encoded.constData()) == 0;
}

} // namespace

SingleInstance::SingleInstance(const QString& lockPath) : m_path(lockPath) {}

bool SingleInstance::acquire() {
    // Without a lock the program starts all the same: a lock must never keep it from starting.
    if (m_path.isEmpty())
        return true;
    if (!clearForeignLock(m_path))
        return true;
    m_lock = std::make_unique<QLockFile>(m_path);
    // Only a dead owner makes the lock stale; a long-running instance keeps it however old.
    m_lock->setStaleLockTime(0);
    return m_lock->tryLock(0) || m_lock->error() != QLockFile::LockFailedError;
}

void SingleInstance::release() {
    m_lock.reset();
}

QString SingleInstance::defaultLockPath() {
    const QString folder = privateLockFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("echorift.lock"));
}

} // namespace echorift
