#include "SingleInstance.h"

#include "HandOverMessage.h"
#include "Log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {

// Long enough for a loaded machine, short enough that a hung instance does not hold a start up.
constexpr int handOverTimeoutMs = 3000;
// How long a later start keeps offering its files to an instance that holds the lock but does not
// take them (still starting, or stopped).
constexpr int startTimeoutMs = 10000;
constexpr int retryPauseMs = 50;

QString lockPath(const QString& name) {
#if defined(Q_OS_UNIX)
    return name + QStringLiteral(".lock");
#else
    return QDir::temp().filePath(name + QStringLiteral(".lock"));
#endif
}

} // namespace

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), _name(std::move(name)), _lock(lockPath(_name)) {
    // Held for the whole run: only a dead holder makes the lock stale, never its age.
    _lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultName() {
    // The config folder is per user, so its digest names one socket each.
    const QByteArray folder =
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toUtf8();
    const QString name =
        QStringLiteral("velo-") +
        QString::fromLatin1(
            QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16));
#if defined(Q_OS_UNIX)
    // In the user's own runtime folder, where no other user can place or read a socket.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).filePath(name);
#else
    return name;
#endif
}

bool SingleInstance::handOver(const QStringList& paths) const {
    const QByteArray message = HandOverMessage::encode(paths);
    return message.size() <= HandOverMessage::maxBytes && handOverMessage(message);
}

bool SingleInstance::handOverMessage(const QByteArray& message) const {
    QLocalSocket socket;
    socket.connectToServer(_name);
    if (!socket.waitForConnected(handOverTimeoutMs))
        return false;
    socket.write(message);
    if (!socket.waitForBytesWritten(handOverTimeoutMs))
        return false;
    socket.disconnectFromServer();
    return socket.state() == QLocalSocket::UnconnectedState ||
           socket.waitForDisconnected(handOverTimeoutMs);
}

SingleInstance::Start SingleInstance::start(const QStringList& paths) {
    const QByteArray message = HandOverMessage::encode(paths);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (_lock.tryLock(0)) {
            // Nobody else holds the lock, so a socket left behind belongs to a dead instance.
            listen();
            return Start::Run;
        }
        if (message.size() > HandOverMessage::maxBytes)
            return Start::TooManyFiles;
        if (handOverMessage(message))
            return Start::HandedOver;
        if (waited.elapsed() > startTimeoutMs)
            return Start::Unanswered;
        QThread::msleep(retryPauseMs);
    }
}

bool SingleInstance::listen() {
    _server = new QLocalServer(this);
    _server->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered handOver(): a socket left by an instance that crashed is stale.
    QLocalServer::removeServer(_name);
    if (!_server->listen(_name)) {
        Log::line(QStringLiteral("Later starts cannot reach this window: ") +
                  _server->errorString());
        return false;
    }
    connect(_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* socket = _server->nextPendingConnection()) {
        // Any local program of the user may connect and send without end: no more than one
        // message is ever held, and a longer stream is dropped as it grows past that.
        socket->setReadBufferSize(HandOverMessage::maxBytes + 1);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() <= HandOverMessage::maxBytes)
                return;
            Log::line(QStringLiteral("A later start sent more than a message can hold; dropped"));
            socket->disconnect(this);
            socket->abort();
            socket->deleteLater();
        });
        // The sender closes once it has written everything: the message is read whole then.
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            const std::optional<QStringList> paths = HandOverMessage::decode(socket->readAll());
            socket->deleteLater();
            if (!paths) {
                Log::line(QStringLiteral("A later start sent an unreadable message"));
                return;
            }
            emit filesReceived(*paths);
        });
    }
}
