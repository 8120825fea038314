#include "ServiceFixture.h"
#include "TaskRunner.h"
#include "api/StratoAPI.h"
#include "api/UploadAPI.h"
#include "core/Timing.h"
#include "library/VideoHistoryDatabaseHelper.h"
#include "support/fake_service/TestCertificate.h"

#include <QCryptographicHash>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

namespace {

const QString email = QStringLiteral("ann@example.com");
const QString key = QStringLiteral("SECRET-KEY-42");

// How the peer of one upload behaves.
enum class Peer {
    NeverReads,       // takes the connection, then reads nothing
    StopsMidAnswer,   // reads the whole request, sends half an answer, then nothing
    ReadsSlowly,      // reads a little at a time, always within the stall period
    ThinksThenAnswers // reads the whole request, is silent for three stall periods, answers
};

} // namespace

Q_DECLARE_METATYPE(Peer)

namespace {

// A one-connection HTTP peer on 127.0.0.1 that misbehaves as told.
class ScriptedPeer : public QObject {
public:
    explicit ScriptedPeer(Peer peer) : _peer(peer) {
        _server.listen(QHostAddress::LocalHost, 0);
        connect(&_server, &QTcpServer::newConnection, this, &ScriptedPeer::accept);
        connect(&_slowReads, &QTimer::timeout, this, [this] { read(512 * 1024); });
    }
    QString baseUrl() const {
        return QStringLiteral("http://127.0.0.1:%1").arg(_server.serverPort());
    }
    qint64 received() const { return _received; }

private:
    void accept() {
        _socket = _server.nextPendingConnection();
        if (_peer != Peer::StopsMidAnswer && _peer != Peer::ThinksThenAnswers)
            _socket->setReadBufferSize(16 * 1024);
        if (_peer == Peer::ReadsSlowly)
            _slowReads.start(Timing::current().transferStall / 20);
        if (_peer != Peer::NeverReads && _peer != Peer::ReadsSlowly)
            connect(_socket, &QIODevice::readyRead, this, [this] { read(-1); });
    }

    // Up to `limit` bytes, or all that arrived when it is negative.
    void read(qint64 limit) {
        const QByteArray bytes = limit < 0 ? _socket->readAll() : _socket->read(limit);
        _received += bytes.size();
        _head += bytes.left(4096);
        const qsizetype headEnd = _head.indexOf("\r\n\r\n");
        if (headEnd < 0 || _answered)
            return;
        const qsizetype lengthAt = _head.indexOf("Content-Length: ") + 16;
        const qint64 length =
            _head.mid(lengthAt, _head.indexOf("\r\n", lengthAt) - lengthAt).toLongLong();
        if (_received < headEnd + 4 + length)
            return;
        _answered = true;
        const QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                  "Content-Length: 22\r\n\r\n{\"content_id\":\"late\"}\n";
        if (_peer == Peer::StopsMidAnswer)
            _socket->write(answer.left(answer.size() - 10));
        else if (_peer == Peer::ThinksThenAnswers)
            QTimer::singleShot(3 * Timing::current().transferStall, _socket,
                               [socket = _socket, answer] { socket->write(answer); });
        else
            _socket->write(answer);
    }

    Peer _peer;
    QTcpServer _server;
    QTcpSocket* _socket = nullptr;
    QTimer _slowReads;
    QByteArray _head;
    qint64 _received = 0;
    bool _answered = false;
};

QString writeFile(const QString& folder, qint64 size) {
    const QString path = QDir(folder).filePath(QStringLiteral("temp_audio.mp3"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return path;
    QByteArray block(1024 * 1024, '\0');
    for (qint64 written = 0; written < size; written += block.size()) {
        for (qsizetype i = 0; i < block.size(); i += 997)
            block[i] = char((written + i) % 251);
        file.write(block.constData(), std::min<qint64>(block.size(), size - written));
    }
    return path;
}

QByteArray sha256Of(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (file.open(QIODevice::ReadOnly))
        hash.addData(&file);
    return hash.result().toHex();
}

} // namespace

class TestStreamingPost : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Timing::setScale(100); }
    void cleanupTestCase() { Timing::setScale(1); }
    void cleanup() { runTask(VideoHistoryDatabaseHelper::instance().closeConnection()); }

    void aStalledTransferFails_data() {
        QTest::addColumn<Peer>("peer");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("stalls");
        QTest::newRow("peer stops reading the body") << Peer::NeverReads << 48LL << true;
        QTest::newRow("answer stops halfway") << Peer::StopsMidAnswer << 1LL << true;
        QTest::newRow("slow but moving link") << Peer::ReadsSlowly << 32LL << false;
        QTest::newRow("service works long, then answers")
            << Peer::ThinksThenAnswers << 1LL << false;
    }

    void aStalledTransferFails() {
        QFETCH(Peer, peer);
        QFETCH(qint64, size);
        QFETCH(bool, stalls);
        TempHome home;
        ScriptedPeer server(peer);
        qputenv("VELO_CONVERSION_BASE_URL", server.baseUrl().toUtf8());
        qputenv("VELO_UPLOAD_BASE_URL", server.baseUrl().toUtf8());
        const QString file = writeFile(home.path(), size * 1024 * 1024);
        const QString stalled = QStringLiteral("Connection stalled: no data moved for %1 seconds")
                                    .arg(Timing::current().transferStall / 1000.0);

        const auto upload = runTask(UploadAPI().uploadAudioFile(file, QStringLiteral("local")));
        if (stalls) {
            QCOMPARE(upload.error, stalled);
        } else {
            QVERIFY2(!upload.raised, qPrintable(upload.error));
            QCOMPARE(*upload.value, QStringLiteral("late"));
        }
        if (peer == Peer::ReadsSlowly)
            QVERIFY(server.received() > size * 1024 * 1024);

        ScriptedPeer second(peer);
        qputenv("VELO_CONVERSION_BASE_URL", second.baseUrl().toUtf8());
        const auto conversion = runTask(StratoAPI().uploadAndConvertAudio(file, email, key));
        QCOMPARE(conversion.raised, stalls);
        if (stalls)
            QCOMPARE(conversion.error, "Exception: Error converting audio to video: " + stalled);
        qunsetenv("VELO_CONVERSION_BASE_URL");
        qunsetenv("VELO_UPLOAD_BASE_URL");
    }

    void largeUploadOverTlsArrivesWhole() {
        TestCertificate certificate;
        QVERIFY2(certificate.generate(), qPrintable(certificate.error()));
        TempHome home;
        FakeMediaService service;
        service.setRecordLimit(8 * 1024 * 1024);
        QVERIFY(service.listenTls(certificate.certificateFile(), certificate.keyFile()));
        service.useForAllServices();
        service.setReply("/v1/mp3", FakeReply::json(200, R"({"content_id":"big"})"));
        const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = original;
        trusting.addCaCertificates(certificate.certificateFile());
        QSslConfiguration::setDefaultConfiguration(trusting);
        const qint64 size = 6 * 1024 * 1024 + 123;
        const QString file = writeFile(home.path(), size);

        const auto upload =
            runTaskWithin(UploadAPI().uploadAudioFile(file, QStringLiteral("local")), 60000);
        QSslConfiguration::setDefaultConfiguration(original);
        QVERIFY2(!upload.raised, qPrintable(upload.error));
        QCOMPARE(*upload.value, QStringLiteral("big"));
        const FakePart* part = service.requestsTo("/v1/mp3").value(0).part("file");
        QVERIFY(part);
        QCOMPARE(part->size, size);
        QCOMPARE(QCryptographicHash::hash(part->body, QCryptographicHash::Sha256).toHex(),
                 sha256Of(file));
    }
};

QTEST_GUILESS_MAIN(TestStreamingPost)
#include "test_streaming_post.moc"
