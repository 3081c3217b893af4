#include "ui/qt/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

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

/// The socket beside the lock at `lockPath`, in the same private folder.
QString socketPath(const QString& lockPath) {
    return QFileInfo(lockPath).dir().filePath(QStringLiteral("echorift.socket"));
}

/// More than any path the pack field takes, in UTF-8: a sender of more is no second start.
constexpr qint64 LongestHandOver = 32767 * 4;
constexpr int HandOverWaitMs = 1000;

} // namespace

SingleInstance::SingleInstance(const QString& lockPath) : m_path(lockPath) {}

SingleInstance::~SingleInstance() = default;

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
    m_server.reset();
    m_lock.reset();
}

bool SingleInstance::listen(std::function<void(const QString&)> receive) {
    if (!m_lock || !m_lock->isLocked())
        return false;
    const QString path = socketPath(m_path);
    // Holding the lock, this instance is the only one: a socket left there is a dead one's.
    QLocalServer::removeServer(path);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        m_server.reset();
        return false;
    }
    QLocalServer* server = m_server.get();
    QObject::connect(server, &QLocalServer::newConnection, server, [server, receive] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            // The text is whole once the sender has closed its end.
            const auto take = [socket, receive] {
                const QByteArray text = socket->readAll();
                socket->deleteLater();
                if (text.size() <= LongestHandOver)
                    receive(QString::fromUtf8(text));
            };
            if (socket->state() == QLocalSocket::UnconnectedState)
                take();
            else
                QObject::connect(socket, &QLocalSocket::disconnected, socket, take);
        }
    });
    return true;
}

bool SingleInstance::handOver(const QString& arguments, const QString& lockPath) {
    if (lockPath.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath(lockPath));
    if (!socket.waitForConnected(HandOverWaitMs))
        return false;
    socket.write(arguments.toUtf8());
    const bool written = socket.waitForBytesWritten(HandOverWaitMs) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(HandOverWaitMs);
    return written;
}

QString SingleInstance::defaultLockPath() {
    const QString folder = privateLockFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("echorift.lock"));
}

} // namespace echorift
