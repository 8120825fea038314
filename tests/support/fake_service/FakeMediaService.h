#pragma once

#include "FakeExchange.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QQueue>
#include <memory>

class QTcpServer;

// A stand-in for the media service on 127.0.0.1 (ephemeral port), over HTTP or HTTPS. Tests script
// the reply of each path and read back every request as it arrived: method, path, headers, raw
// body and multipart parts. Paths without a script answer 404 with a JSON "message".
//
//   FakeMediaService service;
//   service.listen();                    // or listenTls(cert, key) with a TestCertificate
//   service.useForAllServices();         // the clients' base addresses point here
//   service.setReply("/v1/mp3", FakeReply::json(200, R"({"content_id":"c1"})"));
//   ... run the client ...
//   service.requestsTo("/v1/mp3").value(0).part("file")->fileName
//
// Bodies stream through (a 1 GiB upload costs a few MiB here); FakeReply::file serves downloads
// from disk in blocks, with HEAD. A TLS server is trusted by the program only once its certificate
// is added to QSslConfiguration::defaultConfiguration()'s CA certificates.
class FakeMediaService : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 defaultRecordLimit = 16 * 1024 * 1024;

    explicit FakeMediaService(QObject* parent = nullptr);
    ~FakeMediaService() override;

    bool listen();
    // HTTPS with the PEM certificate and private key in these files.
    bool listenTls(const QString& certificateFile, const QString& keyFile);
    quint16 port() const;
    // "http://127.0.0.1:<port>" or "https://...".
    QString baseUrl() const;
    // Points the program's four service base addresses (environment overrides) at this server.
    void useForAllServices() const;

    // Answers every request to `path` (e.g. "/v1/mp3") with `reply`.
    void setReply(const QByteArray& path, const FakeReply& reply);
    // Answers the next requests to `path` with these, one each, before the setReply one.
    void queueReply(const QByteArray& path, const FakeReply& reply);
    // Bodies and parts longer than this are counted but not kept.
    void setRecordLimit(qint64 bytes) { _recordLimit = bytes; }
    // A slow link: each connection takes in at most `bytes` every `everyMs` milliseconds.
    void setReadPace(qint64 bytes, int everyMs) { _readPace = {bytes, everyMs}; }
    // A link that stops: each connection takes in its first `bytes` and then nothing more.
    void setReadLimit(qint64 bytes) { _readPace = {bytes, 0}; }

    const QList<FakeRequest>& requests() const { return _requests; }
    // The requests to `path` in arrival order.
    QList<FakeRequest> requestsTo(const QByteArray& path) const;
    void clearRequests() { _requests.clear(); }

signals:
    // Emitted when a whole request has arrived, before it is answered.
    void requestReceived(const FakeRequest& request);

private:
    bool startListening();
    void acceptConnections();
    FakeReply replyFor(const FakeRequest& request);

    std::unique_ptr<QTcpServer> _server;
    bool _tls = false;
    qint64 _recordLimit = defaultRecordLimit;
    FakeReadPace _readPace;
    QHash<QByteArray, FakeReply> _replies;
    QHash<QByteArray, QQueue<FakeReply>> _queued;
    QList<FakeRequest> _requests;
};
