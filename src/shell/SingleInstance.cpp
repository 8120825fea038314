#include "SingleInstance.h"

#include "Log.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

// Long enough for a loaded machine, short enough that a hung instance does not hold a start up.
constexpr int handOverTimeoutMs = 3000;

} // namespace

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), _name(std::move(name)) {}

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
    QLocalSocket socket;
    socket.connectToServer(_name);
    if (!socket.waitForConnected(handOverTimeoutMs))
        return false;
    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    stream << paths;
    socket.write(message);
    if (!socket.waitForBytesWritten(handOverTimeoutMs))
        return false;
    socket.disconnectFromServer();
    return socket.state() == QLocalSocket::UnconnectedState ||
           socket.waitForDisconnected(handOverTimeoutMs);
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
        // The sender closes once it has written everything: the message is read whole then.
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            QStringList paths;
            QDataStream stream(socket->readAll());
            stream >> paths;
            socket->deleteLater();
            if (stream.status() != QDataStream::Ok) {
                Log::line(QStringLiteral("A later start sent an unreadable message"));
                return;
            }
            emit filesReceived(paths);
        });
    }
}
