#include "MultipartReader.h"

MultipartReader::MultipartReader(const QByteArray& boundary, qint64 recordLimit)
    : _delimiter("\r\n--" + boundary), _recordLimit(recordLimit),
      // The body starts with the delimiter without its line break; pretend one came before.
      _pending("\r\n") {}

void MultipartReader::feed(const QByteArray& bytes) {
    _pending.append(bytes);
    for (;;) {
        switch (_state) {
        case State::Preamble:
        case State::Content: {
            const qsizetype found = _pending.indexOf(_delimiter);
            if (found < 0) {
                // Keep what could be the start of a delimiter split across chunks.
                const qsizetype safe = _pending.size() - (_delimiter.size() - 1);
                if (safe > 0) {
                    deliver(_pending.constData(), safe);
                    _pending.remove(0, safe);
                }
                return;
            }
            deliver(_pending.constData(), found);
            _pending.remove(0, found + _delimiter.size());
            _state = State::AfterDelimiter;
            break;
        }
        case State::AfterDelimiter:
            if (_pending.size() < 2)
                return;
            _state = _pending.startsWith("--") ? State::Done : State::Headers;
            _pending.remove(0, 2);
            break;
        case State::Headers: {
            const qsizetype end = _pending.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            startPart(_pending.left(end));
            _pending.remove(0, end + 4);
            _state = State::Content;
            break;
        }
        case State::Done:
            _pending.clear();
            return;
        }
    }
}

void MultipartReader::deliver(const char* data, qsizetype size) {
    if (_state != State::Content || _parts.isEmpty())
        return;
    FakePart& part = _parts.last();
    const qint64 room = qMax<qint64>(0, _recordLimit - part.body.size());
    part.body.append(data, qMin<qint64>(room, size));
    part.size += size;
}

void MultipartReader::startPart(const QByteArray& headerBlock) {
    FakePart part;
    for (const QByteArray& line : headerBlock.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        part.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    const QByteArray disposition = part.header("Content-Disposition");
    part.name = fakeHeaderParameter(disposition, "name");
    part.fileName = fakeHeaderParameter(disposition, "filename");
    part.contentType = part.header("Content-Type");
    _parts.append(part);
}
