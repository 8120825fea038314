#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QStringList>

using FakeHeaders = QList<QPair<QByteArray, QByteArray>>;

// What the fake service answers to one request.
struct FakeReply {
    int status = 200;
    // Sent as given, in order; Content-Length is added unless the script sets it or sets
    // Transfer-Encoding (the body is then sent as given, e.g. already in chunks).
    FakeHeaders headers;
    QByteArray body;
    // When set, the body is streamed from this file instead (plain file downloads).
    QString bodyFile;
    // Milliseconds to wait before answering.
    int delayMs = 0;
    // When >= 0, the connection is closed after this many bytes of the body: a transfer cut short.
    qint64 dropAfterBytes = -1;
    // When > 0, a file body is sent one 256 KiB chunk at a time with this pause after each, so a
    // client sees the transfer in steps however fast the machine is.
    int chunkPauseMs = 0;
    // When >= 0, the body stops after this many bytes and the connection stays open in silence:
    // a service that stopped answering midway.
    qint64 stallAfterBytes = -1;

    static FakeReply json(int status, const QByteArray& body);
    static FakeReply text(int status, const QByteArray& contentType, const QByteArray& body);
    static FakeReply file(const QString& path, const QByteArray& contentType);
};

Q_DECLARE_METATYPE(FakeReply)

// How fast a connection of the fake service takes in what the client sends: everything at once
// (bytes < 0), `bytes` every `everyMs` milliseconds, or (everyMs 0) its first `bytes` only.
struct FakeReadPace {
    qint64 bytes = -1;
    int everyMs = 0;
};

// One part of a multipart/form-data request body.
struct FakePart {
    FakeHeaders headers;
    QByteArray name;
    QByteArray fileName;
    QByteArray contentType;
    // The content, up to the service's record limit; `size` is always the full length.
    QByteArray body;
    qint64 size = 0;

    QByteArray header(const QByteArray& headerName) const;
};

// One request as it arrived.
struct FakeRequest {
    QByteArray method;
    QByteArray target; // path and query as sent
    QByteArray path;   // without the query
    FakeHeaders headers;
    // The body, up to the service's record limit; `bodySize` is always the full length.
    QByteArray body;
    qint64 bodySize = 0;
    QList<FakePart> parts;

    bool hasHeader(const QByteArray& name) const;
    QByteArray header(const QByteArray& name) const;
    QList<QByteArray> partNames() const;
    // The part called `name`, or nullptr.
    const FakePart* part(const QByteArray& name) const;
};

// The value of `name` in a header line of the form `value; name=x; other="y"`.
QByteArray fakeHeaderParameter(const QByteArray& value, const QByteArray& name);
