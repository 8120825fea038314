#pragma once

#include "FakeExchange.h"
#include "MultipartReader.h"

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <functional>
#include <memory>
#include <optional>

// One client connection of the fake service: reads HTTP/1.1 requests (Content-Length bodies,
// "Expect: 100-continue", keep-alive), hands each finished request to the service, and writes the
// scripted reply. Bodies stream through; only the record limit is kept.
class FakeHttpConnection : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<FakeReply(const FakeRequest&)>;

    FakeHttpConnection(QTcpSocket* socket, qint64 recordLimit, FakeReadPace pace, Handler handler,
                       QObject* parent = nullptr);

private:
    enum class State { Head, Body, Replying };

    void readIncoming();
    QByteArray takeIncoming();
    bool readHead();
    void readBody();
    void finishRequest();
    void answer(const FakeReply& reply);
    void writeFileChunk();
    void finishReply();
    void refuse(int status, const QByteArray& reason);

    QPointer<QTcpSocket> _socket;
    qint64 _recordLimit;
    Handler _handler;
    State _state = State::Head;
    FakeReadPace _pace;
    // What the pace still lets in before the next step.
    qint64 _allowance = 0;
    QByteArray _buffer;
    FakeRequest _request;
    qint64 _bodyRemaining = 0;
    std::optional<MultipartReader> _multipart;
    bool _closeAfterReply = false;
    std::unique_ptr<QFile> _file;
    qint64 _fileRemaining = 0;
    int _chunkPauseMs = 0;
    bool _pausing = false;
    bool _silentAfterBody = false;
};
