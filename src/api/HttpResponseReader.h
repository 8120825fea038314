#pragma once

#include "HttpReply.h"

// Reads one HTTP/1.1 response from the bytes of a connection as they arrive: the status line,
// the headers, and a body framed by Content-Length, by chunks, or by the end of the connection.
// Interim 1xx responses are skipped.
class HttpResponseReader {
public:
    enum class Progress { NeedMore, Complete, Failed };

    explicit HttpResponseReader(qint64 maxBodyBytes);

    Progress feed(const QByteArray& bytes);
    // The peer closed the connection.
    Progress closed();

    const HttpReply& reply() const { return _reply; }
    // Why reading failed.
    const QString& error() const { return _error; }

private:
    enum class State { Head, Length, ChunkSize, ChunkData, ChunkEnd, Trailers, UntilClose, Done };

    Progress process();
    bool readHead();
    bool appendBody(const QByteArray& bytes);
    Progress fail(const QString& error);

    qint64 _maxBodyBytes;
    State _state = State::Head;
    QByteArray _buffer;
    qint64 _remaining = 0;
    HttpReply _reply;
    QString _error;
};
