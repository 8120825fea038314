#include "StreamingPost.h"

#include "KeepAlive.h"
#include "MultipartBody.h"
#include "Timing.h"

#include <QSslSocket>

namespace {

constexpr qint64 blockBytes = 1024 * 1024;
constexpr qint64 queuedBytesLimit = 4 * blockBytes;

QByteArray hostHeader(const QUrl& url, int defaultPort) {
    QByteArray host = url.host(QUrl::EncodeUnicode).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port(defaultPort) != defaultPort)
        host += ':' + QByteArray::number(url.port());
    return host;
}

} // namespace

StreamingPost::StreamingPost(const QUrl& url, std::unique_ptr<MultipartBody> body,
                             qint64 maxReplyBytes)
    : _url(url), _body(std::move(body)), _reader(maxReplyBytes) {
    _stallTimer.setSingleShot(true);
    _stallTimer.setInterval(Timing::current().transferStall);
    connect(&_stallTimer, &QTimer::timeout, this, &StreamingPost::onStalled);
}

StreamingPost::~StreamingPost() = default;

void StreamingPost::start() {
    if (!_body->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return finish(false, _body->errorString());
    const bool tls = _url.scheme() == QLatin1String("https");
    if (!tls && _url.scheme() != QLatin1String("http"))
        return finish(false, QStringLiteral("Protocol \"%1\" is unknown").arg(_url.scheme()));
    _socket = tls ? new QSslSocket(this) : new QTcpSocket(this);
    connect(_socket, &QAbstractSocket::errorOccurred, this, &StreamingPost::onSocketError);
    connect(_socket, &QAbstractSocket::disconnected, this, &StreamingPost::onDisconnected);
    connect(_socket, &QAbstractSocket::connected, this, &StreamingPost::onConnected);
    connect(_socket, &QIODevice::readyRead, this, &StreamingPost::readReply);
    connect(_socket, &QIODevice::bytesWritten, this, &StreamingPost::pump);
    if (auto* ssl = qobject_cast<QSslSocket*>(_socket)) {
        connect(ssl, &QSslSocket::encrypted, this, &StreamingPost::sendHead);
        connect(ssl, &QSslSocket::encryptedBytesWritten, this, &StreamingPost::pump);
        // The default configuration verifies the peer and its host name against the system's
        // trusted certificates; no error is ever ignored.
        ssl->connectToHostEncrypted(_url.host(), quint16(_url.port(443)));
    } else {
        connect(_socket, &QAbstractSocket::connected, this, &StreamingPost::sendHead);
        _socket->connectToHost(_url.host(), quint16(_url.port(80)));
    }
    _stallTimer.start();
}

void StreamingPost::onConnected() {
    KeepAlive::enable(*_socket, std::chrono::milliseconds(Timing::current().transferStall));
    noteProgress();
}

void StreamingPost::noteProgress() {
    if (_done)
        return;
    // Once the whole body is handed to the system and no answer has begun, the service is
    // working: no byte is due until it answers, however long that takes.
    const bool awaitingAnswer =
        _headSent && _body->atEnd() && pendingBytes() == 0 && !_answerStarted;
    if (awaitingAnswer)
        _stallTimer.stop();
    else
        _stallTimer.start();
}

void StreamingPost::onStalled() {
    finish(false, QStringLiteral("Connection stalled: no data moved for %1 seconds")
                      .arg(Timing::current().transferStall / 1000.0));
}

qint64 StreamingPost::pendingBytes() const {
    qint64 pending = _socket->bytesToWrite();
    if (const auto* ssl = qobject_cast<const QSslSocket*>(_socket))
        pending += ssl->encryptedBytesToWrite();
    return pending;
}

void StreamingPost::sendHead() {
    const bool tls = _url.scheme() == QLatin1String("https");
    QByteArray target =
        _url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (target.isEmpty())
        target = "/";
    const QByteArray head = "POST " + target +
                            " HTTP/1.1\r\nHost: " + hostHeader(_url, tls ? 443 : 80) +
                            "\r\nContent-Type: " + _body->contentType() +
                            "\r\nContent-Length: " + QByteArray::number(_body->size()) +
                            "\r\nConnection: close\r\n\r\n";
    _socket->write(head);
    _headSent = true;
    pump();
}

void StreamingPost::pump() {
    // The TLS handshake writes too; the body waits for the head.
    if (_done || !_headSent)
        return;
    noteProgress();
    QByteArray block;
    while (!_body->atEnd() && pendingBytes() < queuedBytesLimit) {
        block.resize(blockBytes);
        const qint64 read = _body->read(block.data(), blockBytes);
        if (read <= 0)
            return finish(false, QStringLiteral("Error reading the file to upload: ") +
                                     _body->errorString());
        block.resize(read);
        _socket->write(block);
    }
    noteProgress();
}

void StreamingPost::readReply() {
    if (_done)
        return;
    const QByteArray bytes = _socket->readAll();
    if (!bytes.isEmpty()) {
        _answerStarted = true;
        _stallTimer.start();
    }
    switch (_reader.feed(bytes)) {
    case HttpResponseReader::Progress::NeedMore:
        break;
    case HttpResponseReader::Progress::Complete:
        finish(true);
        break;
    case HttpResponseReader::Progress::Failed:
        finish(false, _reader.error());
        break;
    }
}

void StreamingPost::onDisconnected() {
    if (_done)
        return;
    readReply();
    if (_done)
        return;
    if (_reader.closed() == HttpResponseReader::Progress::Complete)
        finish(true);
    else
        finish(false, _reader.error());
}

void StreamingPost::onSocketError(QAbstractSocket::SocketError error) {
    if (_done)
        return;
    if (error == QAbstractSocket::RemoteHostClosedError)
        return onDisconnected();
    if (error == QAbstractSocket::SslHandshakeFailedError)
        return finish(false, QStringLiteral("SSL handshake failed: ") + _socket->errorString());
    finish(false, _socket->errorString());
}

void StreamingPost::finish(bool ok, const QString& error) {
    if (_done)
        return;
    _done = true;
    _stallTimer.stop();
    _succeeded = ok;
    _error = error;
    if (_socket)
        _socket->abort();
    emit finished();
}
