#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// Splits one fuzzer input into the pieces a harness needs: a selector byte, then texts separated
// by NUL bytes.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size)
        : _bytes(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size))) {}

    bool atEnd() const { return _offset >= _bytes.size(); }
    // The next byte, 0 once the input is used up.
    quint8 byte() { return atEnd() ? 0 : quint8(_bytes.at(_offset++)); }
    // The bytes up to the next NUL (or the end).
    QByteArray piece() {
        const qsizetype end = _bytes.indexOf('\0', _offset);
        const qsizetype stop = end < 0 ? _bytes.size() : end;
        QByteArray result = _bytes.mid(_offset, stop - _offset);
        _offset = stop + 1;
        return result;
    }
    QString text() { return QString::fromUtf8(piece()); }
    // Everything not read yet.
    QByteArray rest() {
        QByteArray result = _bytes.mid(_offset);
        _offset = _bytes.size();
        return result;
    }

private:
    QByteArray _bytes;
    qsizetype _offset = 0;
};
