#include "FakeMediaService.h"

#include "FakeHttpConnection.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>

FakeMediaService::FakeMediaService(QObject* parent) : QObject(parent) {}

FakeMediaService::~FakeMediaService() = default;

bool FakeMediaService::listen() {
    _server = std::make_unique<QTcpServer>();
    _tls = false;
    return startListening();
}

bool FakeMediaService::listenTls(const QString& certificateFile, const QString& keyFile) {
    QFile certificate(certificateFile);
    QFile key(keyFile);
    if (!certificate.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly))
        return false;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(&certificate, QSsl::Pem));
    const QByteArray keyBytes = key.readAll();
    QSslKey privateKey(keyBytes, QSsl::Ec, QSsl::Pem);
    if (privateKey.isNull())
        privateKey = QSslKey(keyBytes, QSsl::Rsa, QSsl::Pem);
    if (privateKey.isNull())
        return false;
    configuration.setPrivateKey(privateKey);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(configuration);
    _server = std::move(server);
    _tls = true;
    return startListening();
}

bool FakeMediaService::startListening() {
    // Signalled for plain connections and, with TLS, once the handshake has finished.
    connect(_server.get(), &QTcpServer::pendingConnectionAvailable, this,
            &FakeMediaService::acceptConnections);
    return _server->listen(QHostAddress::LocalHost, 0);
}

quint16 FakeMediaService::port() const {
    return _server ? _server->serverPort() : 0;
}

QString FakeMediaService::baseUrl() const {
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(_tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(port());
}

void FakeMediaService::useForAllServices() const {
    const QByteArray url = baseUrl().toUtf8();
    for (const char* name : {"VELO_CONVERSION_BASE_URL", "VELO_UPLOAD_BASE_URL",
                             "VELO_CAPTIONS_BASE_URL", "VELO_LANGUAGES_BASE_URL"})
        qputenv(name, url);
}

void FakeMediaService::setReply(const QByteArray& path, const FakeReply& reply) {
    _replies.insert(path, reply);
}

void FakeMediaService::queueReply(const QByteArray& path, const FakeReply& reply) {
    _queued[path].enqueue(reply);
}

QList<FakeRequest> FakeMediaService::requestsTo(const QByteArray& path) const {
    QList<FakeRequest> matching;
    for (const FakeRequest& request : _requests) {
        if (request.path == path)
            matching << request;
    }
    return matching;
}

void FakeMediaService::acceptConnections() {
    while (QTcpSocket* socket = _server->nextPendingConnection()) {
        socket->setReadBufferSize(1024 * 1024);
        new FakeHttpConnection(
            socket, _recordLimit, _readPace,
            [this](const FakeRequest& request) { return replyFor(request); }, this);
    }
}

FakeReply FakeMediaService::replyFor(const FakeRequest& request) {
    _requests.append(request);
    emit requestReceived(request);
    auto queued = _queued.find(request.path);
    if (queued != _queued.end() && !queued->isEmpty())
        return queued->dequeue();
    const auto scripted = _replies.constFind(request.path);
    if (scripted != _replies.constEnd())
        return *scripted;
    return FakeReply::json(404, "{\"message\":\"No reply scripted for " + request.path + "\"}");
}
