#pragma once

#include "FakeExchange.h"

// Splits a multipart/form-data body into parts as it streams in, holding at most one chunk plus
// a boundary's length, so a body of any size can be read without keeping it.
class MultipartReader {
public:
    MultipartReader(const QByteArray& boundary, qint64 recordLimit);

    void feed(const QByteArray& bytes);
    // The parts seen so far; the last one may still be growing.
    const QList<FakePart>& parts() const { return _parts; }
    bool isComplete() const { return _state == State::Done; }

private:
    enum class State { Preamble, AfterDelimiter, Headers, Content, Done };

    void deliver(const char* data, qsizetype size);
    void startPart(const QByteArray& headerBlock);

    QByteArray _delimiter;
    qint64 _recordLimit;
    State _state = State::Preamble;
    QByteArray _pending;
    QList<FakePart> _parts;
};
