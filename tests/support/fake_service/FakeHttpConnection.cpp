#include "FakeHttpConnection.h"

#include <QTimer>

namespace {

constexpr qsizetype maxHeadBytes = 64 * 1024;
constexpr qint64 fileChunk = 256 * 1024;

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

bool hasHeader(const FakeHeaders& headers, const QByteArray& name) {
    for (const auto& entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

FakeHttpConnection::FakeHttpConnection(QTcpSocket* socket, qint64 recordLimit, FakeReadPace pace,
                                       Handler handler, QObject* parent)
    : QObject(parent), _socket(socket), _recordLimit(recordLimit), _handler(std::move(handler)),
      _pace(pace), _allowance(pace.bytes) {
    socket->setParent(this);
    if (_pace.bytes >= 0 && _pace.everyMs > 0) {
        auto* step = new QTimer(this);
        connect(step, &QTimer::timeout, this, [this] {
            _allowance = _pace.bytes;
            readIncoming();
        });
        step->start(_pace.everyMs);
    }
    connect(socket, &QTcpSocket::readyRead, this, &FakeHttpConnection::readIncoming);
    connect(socket, &QTcpSocket::bytesWritten, this, [this] {
        if (_file)
            writeFileChunk();
    });
    // The client may leave at any moment, also while a delayed reply waits: the timer's context is
    // this object, so nothing is written to a socket that is gone.
    connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    readIncoming();
}

void FakeHttpConnection::readIncoming() {
    if (!_socket)
        return;
    _buffer.append(takeIncoming());
    while (_state != State::Replying) {
        if (_state == State::Head && !readHead())
            return;
        if (_state == State::Body) {
            readBody();
            if (_bodyRemaining > 0)
                return;
            finishRequest();
        }
    }
}

QByteArray FakeHttpConnection::takeIncoming() {
    if (_pace.bytes < 0)
        return _socket->readAll();
    // What stays unread fills the socket's read buffer, then the system's, and the client's
    // writes stop: the link is as slow as the pace.
    const QByteArray bytes = _socket->read(_allowance);
    _allowance -= bytes.size();
    return bytes;
}

bool FakeHttpConnection::readHead() {
    const qsizetype end = _buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (_buffer.size() > maxHeadBytes)
            refuse(431, "head too large");
        return false;
    }
    const QList<QByteArray> lines = _buffer.left(end).split('\n');
    _buffer.remove(0, end + 4);

    _request = FakeRequest();
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3) {
        refuse(400, "bad request line");
        return false;
    }
    _request.method = requestLine[0];
    _request.target = requestLine[1];
    const qsizetype query = _request.target.indexOf('?');
    _request.path = query < 0 ? _request.target : _request.target.left(query);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            _request.headers.append(
                {lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    _closeAfterReply = _request.header("Connection").toLower() == "close";
    if (_request.hasHeader("Transfer-Encoding")) {
        refuse(411, "chunked bodies are not read here");
        return false;
    }
    bool ok = true;
    const QByteArray length = _request.header("Content-Length");
    _bodyRemaining = length.isEmpty() ? 0 : length.toLongLong(&ok);
    if (!ok || _bodyRemaining < 0) {
        refuse(400, "bad Content-Length");
        return false;
    }
    const QByteArray contentType = _request.header("Content-Type");
    _multipart.reset();
    if (contentType.toLower().startsWith("multipart/"))
        _multipart.emplace(fakeHeaderParameter(contentType, "boundary"), _recordLimit);
    if (_request.header("Expect").toLower() == "100-continue" && _bodyRemaining > 0)
        _socket->write("HTTP/1.1 100 Continue\r\n\r\n");
    _state = State::Body;
    return true;
}

void FakeHttpConnection::readBody() {
    const qint64 take = qMin<qint64>(_bodyRemaining, _buffer.size());
    if (take == 0)
        return;
    const QByteArray chunk =
        take == _buffer.size() ? std::exchange(_buffer, QByteArray()) : _buffer.left(take);
    if (!_buffer.isEmpty())
        _buffer.remove(0, take);
    _bodyRemaining -= take;
    _request.bodySize += take;
    const qint64 room = qMax<qint64>(0, _recordLimit - _request.body.size());
    _request.body.append(chunk.constData(), qMin<qint64>(room, chunk.size()));
    if (_multipart)
        _multipart->feed(chunk);
}

void FakeHttpConnection::finishRequest() {
    if (_multipart)
        _request.parts = _multipart->parts();
    _state = State::Replying;
    const FakeReply reply = _handler(_request);
    if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, this, [this, reply] { answer(reply); });
    else
        answer(reply);
}

void FakeHttpConnection::answer(const FakeReply& reply) {
    if (!_socket)
        return;
    qint64 length = reply.body.size();
    if (!reply.bodyFile.isEmpty()) {
        _file = std::make_unique<QFile>(reply.bodyFile);
        if (!_file->open(QIODevice::ReadOnly)) {
            _file.reset();
            refuse(404, "file not found");
            return;
        }
        length = _file->size();
    }
    const bool head = _request.method == "HEAD";
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    for (const auto& [name, value] : reply.headers)
        out += name + ": " + value + "\r\n";
    if (!hasHeader(reply.headers, "Content-Length") &&
        !hasHeader(reply.headers, "Transfer-Encoding"))
        out += "Content-Length: " + QByteArray::number(length) + "\r\n";
    out += _closeAfterReply ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
    _socket->write(out);

    qint64 limit = reply.dropAfterBytes >= 0 ? qMin(reply.dropAfterBytes, length) : length;
    if (reply.stallAfterBytes >= 0) {
        limit = qMin(reply.stallAfterBytes, limit);
        _silentAfterBody = true;
    }
    if (head) {
        _file.reset();
        finishReply();
    } else if (_file) {
        _fileRemaining = limit;
        _chunkPauseMs = reply.chunkPauseMs;
        _closeAfterReply = _closeAfterReply || reply.dropAfterBytes >= 0;
        writeFileChunk();
    } else {
        _socket->write(reply.body.left(limit));
        _closeAfterReply = _closeAfterReply || reply.dropAfterBytes >= 0;
        finishReply();
    }
}

void FakeHttpConnection::writeFileChunk() {
    if (!_socket || !_file || _pausing)
        return;
    // Keep a bounded amount queued in the socket; bytesWritten brings us back.
    while (_fileRemaining > 0 && _socket->bytesToWrite() < 4 * fileChunk) {
        const QByteArray chunk = _file->read(qMin(fileChunk, _fileRemaining));
        if (chunk.isEmpty()) {
            _closeAfterReply = true;
            _fileRemaining = 0;
            break;
        }
        _socket->write(chunk);
        _fileRemaining -= chunk.size();
        if (_chunkPauseMs > 0 && _fileRemaining > 0) {
            _pausing = true;
            QTimer::singleShot(_chunkPauseMs, this, [this] {
                _pausing = false;
                writeFileChunk();
            });
            return;
        }
    }
    if (_fileRemaining == 0) {
        _file.reset();
        finishReply();
    }
}

void FakeHttpConnection::finishReply() {
    if (_silentAfterBody)
        return;
    if (_closeAfterReply) {
        _socket->disconnectFromHost();
        return;
    }
    _state = State::Head;
    if (!_buffer.isEmpty())
        QTimer::singleShot(0, this, &FakeHttpConnection::readIncoming);
}

void FakeHttpConnection::refuse(int status, const QByteArray& reason) {
    _state = State::Replying;
    _closeAfterReply = true;
    FakeReply reply = FakeReply::text(status, "text/plain", reason);
    answer(reply);
}
