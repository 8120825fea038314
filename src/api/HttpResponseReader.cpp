#include "HttpResponseReader.h"

namespace {

constexpr qsizetype maxHeadBytes = 64 * 1024;

} // namespace

HttpResponseReader::HttpResponseReader(qint64 maxBodyBytes) : _maxBodyBytes(maxBodyBytes) {}

HttpResponseReader::Progress HttpResponseReader::feed(const QByteArray& bytes) {
    if (_state == State::Done)
        return Progress::Complete;
    _buffer.append(bytes);
    return process();
}

HttpResponseReader::Progress HttpResponseReader::closed() {
    if (_state == State::Done)
        return Progress::Complete;
    if (_state == State::UntilClose) {
        _state = State::Done;
        return Progress::Complete;
    }
    return fail(QStringLiteral("Connection closed"));
}

HttpResponseReader::Progress HttpResponseReader::fail(const QString& error) {
    _error = error;
    _state = State::Done;
    return Progress::Failed;
}

bool HttpResponseReader::appendBody(const QByteArray& bytes) {
    _reply.body.append(bytes);
    return _reply.body.size() <= _maxBodyBytes;
}

HttpResponseReader::Progress HttpResponseReader::process() {
    const QString tooLarge =
        QStringLiteral("Reply body larger than %1 MiB").arg(_maxBodyBytes / (1024 * 1024));
    for (;;) {
        switch (_state) {
        case State::Head:
            if (!readHead())
                return _state == State::Done ? Progress::Failed : Progress::NeedMore;
            break;
        case State::Length: {
            const QByteArray part = _buffer.left(_remaining);
            _buffer.remove(0, part.size());
            _remaining -= part.size();
            if (!appendBody(part))
                return fail(tooLarge);
            if (_remaining > 0)
                return Progress::NeedMore;
            _state = State::Done;
            return Progress::Complete;
        }
        case State::ChunkSize: {
            const qsizetype end = _buffer.indexOf("\r\n");
            if (end < 0)
                return _buffer.size() > 1024 ? fail(QStringLiteral("Invalid chunk size"))
                                             : Progress::NeedMore;
            const QByteArray sizeText = _buffer.left(end).split(';').first().trimmed();
            _buffer.remove(0, end + 2);
            bool ok = false;
            _remaining = sizeText.toLongLong(&ok, 16);
            if (!ok || _remaining < 0)
                return fail(QStringLiteral("Invalid chunk size"));
            _state = _remaining == 0 ? State::Trailers : State::ChunkData;
            break;
        }
        case State::ChunkData: {
            const QByteArray part = _buffer.left(_remaining);
            _buffer.remove(0, part.size());
            _remaining -= part.size();
            if (!appendBody(part))
                return fail(tooLarge);
            if (_remaining > 0)
                return Progress::NeedMore;
            _state = State::ChunkEnd;
            break;
        }
        case State::ChunkEnd:
            if (_buffer.size() < 2)
                return Progress::NeedMore;
            if (!_buffer.startsWith("\r\n"))
                return fail(QStringLiteral("Invalid chunk end"));
            _buffer.remove(0, 2);
            _state = State::ChunkSize;
            break;
        case State::Trailers: {
            const qsizetype end = _buffer.indexOf("\r\n");
            if (end < 0)
                return _buffer.size() > maxHeadBytes ? fail(QStringLiteral("Invalid trailers"))
                                                     : Progress::NeedMore;
            _buffer.remove(0, end + 2);
            if (end == 0) {
                _state = State::Done;
                return Progress::Complete;
            }
            break;
        }
        case State::UntilClose:
            if (!appendBody(std::exchange(_buffer, QByteArray())))
                return fail(tooLarge);
            return Progress::NeedMore;
        case State::Done:
            return Progress::Complete;
        }
    }
}

bool HttpResponseReader::readHead() {
    const qsizetype end = _buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (_buffer.size() > maxHeadBytes)
            fail(QStringLiteral("Reply header too large"));
        return false;
    }
    const QList<QByteArray> lines = _buffer.left(end).split('\n');
    _buffer.remove(0, end + 4);

    const QList<QByteArray> statusLine = lines.first().trimmed().split(' ');
    bool ok = false;
    const int status = statusLine.value(1).toInt(&ok);
    if (!statusLine.first().startsWith("HTTP/1.") || !ok || status < 100 || status > 999) {
        fail(QStringLiteral("Invalid HTTP reply"));
        return false;
    }
    if (status < 200)
        return true; // an interim reply; the real one follows

    _reply.statusCode = status;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            _reply.headers.append(
                {lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    if (status == 204 || status == 304) {
        _state = State::Done;
    } else if (_reply.header("Transfer-Encoding").toLower().contains("chunked")) {
        _state = State::ChunkSize;
    } else if (!_reply.header("Content-Length").isEmpty()) {
        _remaining = _reply.header("Content-Length").trimmed().toLongLong(&ok);
        if (!ok || _remaining < 0) {
            fail(QStringLiteral("Invalid Content-Length"));
            return false;
        }
        if (_remaining > _maxBodyBytes) {
            fail(
                QStringLiteral("Reply body larger than %1 MiB").arg(_maxBodyBytes / (1024 * 1024)));
            return false;
        }
        _state = State::Length;
    } else {
        _state = State::UntilClose;
    }
    return true;
}
