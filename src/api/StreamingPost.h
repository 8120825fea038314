#pragma once

#include "HttpReply.h"
#include "HttpResponseReader.h"

#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <memory>

class MultipartBody;

// One HTTP/1.1 POST of a large body on a connection of its own, written straight from the body
// device in large blocks as the socket drains. Qt's network access manager hands upload data from
// thread to thread in 16 KiB pieces, which caps a loopback upload well below what the link and
// disk allow; this keeps a 1 GiB upload as fast as curl's with a few MiB in memory.
// HTTPS peers are verified against the system trust store like every other request.
// A transfer that moves no byte in either direction for Timing::transferStall fails; while the
// whole body is sent and the service works on it, TCP keep-alive watches the connection instead.
class StreamingPost : public QObject {
    Q_OBJECT

public:
    StreamingPost(const QUrl& url, std::unique_ptr<MultipartBody> body, qint64 maxReplyBytes);
    ~StreamingPost() override;

    void start();
    bool isFinished() const { return _done; }
    bool succeeded() const { return _succeeded; }
    const HttpReply& reply() const { return _reader.reply(); }
    // The transport failure, when it did not succeed.
    const QString& error() const { return _error; }

signals:
    void finished();

private:
    void onConnected();
    void sendHead();
    void pump();
    void noteProgress();
    void onStalled();
    void readReply();
    void onSocketError(QAbstractSocket::SocketError error);
    void onDisconnected();
    void finish(bool ok, const QString& error = QString());
    qint64 pendingBytes() const;

    QUrl _url;
    std::unique_ptr<MultipartBody> _body;
    HttpResponseReader _reader;
    QTcpSocket* _socket = nullptr;
    QTimer _stallTimer;
    bool _headSent = false;
    bool _answerStarted = false;
    bool _done = false;
    bool _succeeded = false;
    QString _error;
};
