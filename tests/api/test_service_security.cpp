#include "CaptionAPI.h"
#include "FileDownload.h"
#include "LanguageSupportApi.h"
#include "ReplyLog.h"
#include "ServiceAddress.h"
#include "ServiceFixture.h"
#include "SnackBarHelper.h"
#include "StratoAPI.h"
#include "Timing.h"
#include "UploadAPI.h"
#include "VideoHelper.h"
#include "VideoHistoryDatabaseHelper.h"
#include "YoutubeVideoDownloaderState.h"
#include "support/StdoutCapture.h"
#include "support/TaskRunner.h"
#include "support/fake_service/TestCertificate.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QtTest>

namespace {

const QString email = QStringLiteral("ann@example.com");
// A key that JSON writers escape: a quote, a slash and a letter outside ASCII.
const QString key = QStringLiteral("SE\"CR/ET-KÉY-42");
// The key as it stands inside a JSON text, spelled by different writers.
const QStringList keyInJson = {QStringLiteral("SE\\\"CR/ET-KÉY-42"),
                               QStringLiteral("SE\\\"CR\\/ET-K\\u00c9Y-42"),
                               QStringLiteral("SE\\\"CR/ET-K\\u00C9Y-42")};

QString writeFile(const QString& path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return path;
    // Bytes that differ along the file, so a block sent twice or out of order is seen.
    QByteArray block(64 * 1024, '\0');
    for (qint64 written = 0; written < size; written += block.size()) {
        for (qsizetype i = 0; i < block.size(); ++i)
            block[i] = char((written + i) % 251);
        file.write(block.constData(), std::min<qint64>(block.size(), size - written));
    }
    return path;
}

QString writeAudio(const QString& folder) {
    return writeFile(QDir(folder).filePath(QStringLiteral("temp_audio.mp3")), 9);
}

// Whether `text` holds the key in any of its spellings.
bool revealsKey(const QString& text) {
    if (text.contains(key, Qt::CaseInsensitive))
        return true;
    for (const QString& spelling : keyInJson) {
        if (text.contains(spelling, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The program trusts `certificate` while this lives.
class TrustedCertificate {
public:
    explicit TrustedCertificate(const TestCertificate& certificate)
        : _original(QSslConfiguration::defaultConfiguration()) {
        QSslConfiguration trusting = _original;
        trusting.addCaCertificates(certificate.certificateFile());
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~TrustedCertificate() { QSslConfiguration::setDefaultConfiguration(_original); }
    TrustedCertificate(const TrustedCertificate&) = delete;
    TrustedCertificate& operator=(const TrustedCertificate&) = delete;

private:
    QSslConfiguration _original;
};

enum class Uploader { AudioUpload, Conversion };

} // namespace

Q_DECLARE_METATYPE(Uploader)

class TestServiceSecurity : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        runTask(VideoHistoryDatabaseHelper::instance().closeConnection());
        for (const char* name : {"VELO_CONVERSION_BASE_URL", "VELO_UPLOAD_BASE_URL",
                                 "VELO_CAPTIONS_BASE_URL", "VELO_LANGUAGES_BASE_URL"})
            qunsetenv(name);
    }

    void onlyHttpsLeavesTheMachine_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://convert.korvane.com/v1/convert" << true;
        QTest::newRow("https with port") << "https://10.0.0.1:8443/v1/mp3" << true;
        QTest::newRow("http elsewhere") << "http://convert.korvane.com/v1/convert" << false;
        QTest::newRow("http on the network") << "http://10.0.0.1/v1/mp3" << false;
        QTest::newRow("http loopback") << "http://127.0.0.1:9/v1/mp3" << true;
        QTest::newRow("http loopback range") << "http://127.0.0.2:9/v1/mp3" << true;
        QTest::newRow("http localhost") << "http://LOCALHOST:9/v1/mp3" << true;
        QTest::newRow("http IPv6 loopback") << "http://[::1]:9/v1/mp3" << true;
        QTest::newRow("loopback look-alike") << "http://127.0.0.1.example.com/v1" << false;
        QTest::newRow("localhost look-alike") << "http://localhost.example.com/v1" << false;
        QTest::newRow("other scheme") << "ftp://127.0.0.1/v1" << false;
        QTest::newRow("no host") << "https:///v1" << false;
    }

    void onlyHttpsLeavesTheMachine() {
        QFETCH(QString, address);
        QFETCH(bool, allowed);
        QCOMPARE(ServiceAddress::isAllowed(QUrl(address)), allowed);
    }

    void clientsRefusePlainHttpToAnotherHost() {
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        fixture.storeCredentials(email, key);
        const QString audio = writeAudio(fixture.home.path());
        for (const char* name : {"VELO_CONVERSION_BASE_URL", "VELO_UPLOAD_BASE_URL",
                                 "VELO_CAPTIONS_BASE_URL", "VELO_LANGUAGES_BASE_URL"})
            qputenv(name, "http://service.invalid");
        const QString refused = QStringLiteral(
            "Refused to send the account values to http://service.invalid%1: only https "
            "addresses are accepted (plain http only to this machine)");

        QCOMPARE(runTask(LanguageSupportApi().fetchLanguagesFromApi()).error,
                 refused.arg("/v1/languages"));
        QCOMPARE(runTask(CaptionAPI().getCaptions("c", QString())).error,
                 refused.arg("/v2/captions"));
        QCOMPARE(runTask(UploadAPI().uploadAudioFile(audio, "local")).error,
                 refused.arg("/v1/mp3"));
        QCOMPARE(runTask(StratoAPI().uploadAndConvertAudio(audio, email, key)).error,
                 "Exception: Error converting audio to video: " + refused.arg("/v1/convert"));
        QCOMPARE(runTask(StratoAPI().uploadYouTubeVideo("https://youtu.be/x", email, key)).error,
                 "Exception: Error uploading YouTube video: " + refused.arg("/v1/download"));
        QVERIFY(fixture.service.requests().isEmpty());
    }

    void redirectsNeverLeaveTheirOrigin() {
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        fixture.storeCredentials(email, key);
        FakeMediaService elsewhere;
        QVERIFY(elsewhere.listen());
        elsewhere.setReply("/v2/captions", FakeReply::json(200, "{}"));
        // Another host name on the same machine: another origin.
        FakeReply leaving = FakeReply::json(307, "{}");
        leaving.headers.append(
            qMakePair(QByteArray("Location"),
                      "http://localhost:" + QByteArray::number(elsewhere.port()) + "/v2/captions"));
        fixture.service.setReply("/v2/captions", leaving);

        const auto left = runTask(CaptionAPI().getCaptions("c", QString()));
        QVERIFY(left.raised);
        QVERIFY(elsewhere.requests().isEmpty());
    }

    void escapedKeyIsRedacted_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("redacted");
        QTest::newRow("as typed") << "key " + key + " end"
                                  << "key <redacted> end";
        for (const QString& spelling : keyInJson)
            QTest::newRow(qPrintable("JSON " + spelling))
                << QStringLiteral("{\"echo\":\"%1\"}").arg(spelling)
                << QStringLiteral("{\"echo\":\"<redacted>\"}");
        QTest::newRow("twice") << key + keyInJson.at(1) << "<redacted><redacted>";
        QTest::newRow("other text") << "SE\"CR/ET"
                                    << "SE\"CR/ET";
    }

    void escapedKeyIsRedacted() {
        QFETCH(QString, text);
        const ServiceCredentials credentials{key, email};
        QTEST(credentials.redact(text), "redacted");
    }

    void largeUploadOverTlsArrivesWhole_data() {
        QTest::addColumn<Uploader>("uploader");
        QTest::newRow("audio upload") << Uploader::AudioUpload;
        QTest::newRow("conversion") << Uploader::Conversion;
    }

    // Larger than what the sender queues at once, so the body is written in many rounds.
    void largeUploadOverTlsArrivesWhole() {
        QFETCH(Uploader, uploader);
        TestCertificate certificate;
        QVERIFY2(certificate.generate(), qPrintable(certificate.error()));
        TempHome home;
        FakeMediaService service;
        QVERIFY(service.listenTls(certificate.certificateFile(), certificate.keyFile()));
        service.useForAllServices();
        service.setReply("/v1/mp3", FakeReply::json(200, "{\"content_id\":\"big\"}"));
        service.setReply("/v1/convert", FakeReply::json(200, "{\"content_id\":\"big\"}"));
        const TrustedCertificate trusted(certificate);
        const qint64 size = 6 * 1024 * 1024 + 123;
        const QString file = writeFile(home.path() + "/temp_audio.mp3", size);
        const int limitMs = 60000;

        QString contentId;
        QByteArray path;
        if (uploader == Uploader::AudioUpload) {
            const auto upload = runTask(UploadAPI().uploadAudioFile(file, "local"), limitMs);
            QVERIFY2(!upload.raised, qPrintable(upload.error));
            contentId = *upload.value;
            path = "/v1/mp3";
        } else {
            const auto conversion =
                runTask(StratoAPI().uploadAndConvertAudio(file, email, key), limitMs);
            QVERIFY2(!conversion.raised, qPrintable(conversion.error));
            contentId = conversion.value->content_id;
            path = "/v1/convert";
        }
        QCOMPARE(contentId, QStringLiteral("big"));
        const FakePart* part = service.requestsTo(path).value(0).part("file");
        QVERIFY(part);
        QCOMPARE(part->size, size);
        QFile sent(file);
        QVERIFY(sent.open(QIODevice::ReadOnly));
        QCOMPARE(QCryptographicHash::hash(part->body, QCryptographicHash::Sha256),
                 QCryptographicHash::hash(sent.readAll(), QCryptographicHash::Sha256));
    }

    void certificateForAnotherHostIsRefused() {
        // Trusted, valid, but issued for a name other than the address connected to.
        TestCertificate certificate;
        QVERIFY2(certificate.generate(QStringLiteral("media.example.com")),
                 qPrintable(certificate.error()));
        TempHome home;
        FakeMediaService service;
        QVERIFY(service.listenTls(certificate.certificateFile(), certificate.keyFile()));
        service.useForAllServices();
        service.setReply("/v2/captions", FakeReply::json(200, "{}"));
        service.setReply("/v1/convert", FakeReply::json(200, "{}"));
        const TrustedCertificate trusted(certificate);
        const QString audio = writeAudio(home.path());

        const auto captions = runTask(CaptionAPI().getCaptions(QStringLiteral("c"), QString()));
        QVERIFY(captions.raised);
        QVERIFY2(captions.error.contains("host name did not match"), qPrintable(captions.error));
        const auto conversion = runTask(StratoAPI().uploadAndConvertAudio(audio, email, key));
        QVERIFY(conversion.raised);
        QVERIFY2(conversion.error.contains("host name did not match"),
                 qPrintable(conversion.error));
        QVERIFY(service.requests().isEmpty());
    }

    void conversionFailuresNeverLogTheKey_data() {
        QTest::addColumn<FakeReply>("reply");
        const QByteArray escaped = keyInJson.at(0).toUtf8();
        QTest::newRow("failure status, message echoes the key")
            << FakeReply::json(403, "{\"message\":\"bad key " + escaped + "\"}");
        QTest::newRow("failure status, key ASCII-escaped")
            << FakeReply::json(500, "{\"message\":\"" + keyInJson.at(1).toUtf8() + "\"}");
        QTest::newRow("failure reply that is not JSON")
            << FakeReply::text(502, "text/html", "<h1>" + key.toUtf8() + "</h1>");
        QTest::newRow("success status without success") << FakeReply::json(
            200, "{\"message\":\"Invalid key " + keyInJson.at(1).toUtf8() + "\"}");
        QTest::newRow("success status with a broken body")
            << FakeReply::json(200, "{\"content_id\": \"" + escaped + "\" oops}");
        QTest::newRow("success status with a wrong type")
            << FakeReply::json(200, "{\"content_id\": [\"" + escaped + "\"]}");
        FakeReply cut = FakeReply::json(200, "{\"message\":\"" + escaped + "\", \"x\": 1}");
        cut.dropAfterBytes = 20;
        QTest::newRow("transfer cut short") << cut;
    }

    // The whole audio import, as the user starts it, up to the message it shows.
    void conversionFailuresNeverLogTheKey() {
        QFETCH(FakeReply, reply);
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        fixture.storeCredentials(email, key);
        fixture.service.setReply("/v1/convert", reply);
        const QString audio = writeFile(fixture.home.path() + "/song.mp3", 9);
        VideoHelper helper([audio]() -> QCoro::Task<std::optional<QString>> { co_return audio; });

        // Short snack bars, so this case's message is not queued behind the previous case's.
        Timing::setScale(100);
        QTRY_VERIFY(!SnackBarHelper::instance().showing());
        StdoutCapture capture;
        QSignalSpy shown(&SnackBarHelper::instance(), &SnackBarHelper::shown);
        runTask(helper.pickAndSaveMedia(false));
        Timing::setScale(1.0);
        QCOMPARE(fixture.service.requestsTo("/v1/convert").size(), 1);
        const QString logged = capture.text();
        QVERIFY2(!revealsKey(logged), qPrintable(logged));
        QTRY_COMPARE(shown.size(), 1);
        const QString message = shown.first().first().toString();
        QVERIFY2(!revealsKey(message), qPrintable(message));
    }

    // Every member of the download reply may echo the key; none reaches the log as it came.
    void youtubeReplyNeverLogsTheKey() {
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        fixture.storeCredentials(email, key);
        const QByteArray echoed = keyInJson.at(1).toUtf8();
        fixture.service.setReply(
            "/v1/download",
            FakeReply::json(200, "{\"message\":\"ok " + echoed + "\",\"download\":\"" +
                                     fixture.service.baseUrl().toUtf8() + "/files/" + echoed +
                                     "\",\"file_name\":\"" + echoed + "\",\"content_id\":\"" +
                                     echoed + "\",\"thumbnail_url\":\"https://img.example/" +
                                     echoed + "\",\"content_duration_seconds\":3}"));
        YoutubeVideoDownloaderState state;
        QSignalSpy finished(&state, &YoutubeVideoDownloaderState::downloadFinished);

        StdoutCapture capture;
        state.linkEdited(QStringLiteral("https://youtu.be/abc123"));
        state.download();
        QVERIFY(finished.wait(30000));
        QCOMPARE(fixture.service.requestsTo("/v1/download").size(), 1);
        const QString logged = capture.text();
        QVERIFY2(logged.contains("Strato API Response: ok <redacted>"), qPrintable(logged));
        QVERIFY2(!revealsKey(logged), qPrintable(logged));
    }

    // Addresses the service hands back are fetched or shown only over https, or from this machine.
    void serviceAddressesAreParsedNotMatched_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://img.example/t.jpg" << true;
        QTest::newRow("HTTPS in capitals") << "HTTPS://img.example/t.jpg" << true;
        QTest::newRow("plain http elsewhere") << "http://img.example/t.jpg" << false;
        QTest::newRow("plain http, loopback") << "http://127.0.0.2:8/t.jpg" << true;
        QTest::newRow("plain http, ::1") << "http://[::1]:8/t.jpg" << true;
        QTest::newRow("plain http, localhost") << "http://localhost/t.jpg" << true;
        QTest::newRow("local file naming https") << "file:///etc/passwd?https" << false;
        QTest::newRow("other scheme with ://") << "ftp://img.example/https.jpg" << false;
        QTest::newRow("path") << "/home/ann/https/t.jpg" << false;
        QTest::newRow("no host") << "https:///t.jpg" << false;
    }
    void serviceAddressesAreParsedNotMatched() {
        QFETCH(QString, text);
        QFETCH(bool, allowed);
        QCOMPARE(ServiceAddress::parse(text).has_value(), allowed);
    }

    // A thumbnail larger than the cap is not kept; one at the cap is.
    void thumbnailsHaveASizeCap_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("kept");
        QTest::newRow("at the cap") << FileDownload::maxThumbnailBytes << true;
        QTest::newRow("one byte more") << FileDownload::maxThumbnailBytes + 1 << false;
    }
    void thumbnailsHaveASizeCap() {
        QFETCH(qint64, size);
        QFETCH(bool, kept);
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        const QString source = writeFile(fixture.home.path() + "/picture.bin", size);
        fixture.service.setReply("/files/t.jpg", FakeReply::file(source, "image/jpeg"));
        const QString folder = fixture.home.path() + "/out";
        QVERIFY(QDir().mkpath(folder));

        const QString saved =
            *runTask(VideoHelper::_downloadImage(fixture.service.baseUrl() + "/files/t.jpg", folder,
                                                 folder + "/song.mp4"))
                 .value;
        QCOMPARE(!saved.isEmpty(), kept);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), kept ? 1 : 0);
    }

    void replyLinesAreCapped() {
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        fixture.storeCredentials(email, key);
        const QString audio = writeAudio(fixture.home.path());
        // The key straddles the cut, so only redaction before cutting hides it.
        QByteArray head = "{\"captions\":{\"a\":\"";
        head += QByteArray(ReplyLog::maxTextBytes - 6 - head.size(), 'x');
        const QByteArray body = head + keyInJson.at(0).toUtf8() + QByteArray(3 << 20, 'y') + "\"}}";
        fixture.service.setReply("/v2/captions", FakeReply::json(200, body));
        fixture.service.setReply("/v1/mp3", FakeReply::json(500, body));

        StdoutCapture capture;
        QVERIFY(!runTask(CaptionAPI().getCaptions("c", QString())).raised);
        QVERIFY(!runTask(UploadAPI().uploadAudioFile(audio, "local")).raised);
        const QString shown = QString::fromUtf8(head) + "<redac";
        const QString capped = shown + QStringLiteral("… (%1 bytes)").arg(body.size());
        const QStringList lines = capture.lines();
        QVERIFY(lines.contains("CAPTIONS RESPONSE BODY => " + capped));
        QVERIFY(lines.contains("response: " + capped));
        QVERIFY(!revealsKey(capture.text()));
    }

    void cappedRenderingsKeepWholeCharacters() {
        const ServiceCredentials none{QString(), email};
        const QString text = QString(4095, 'a') + QStringLiteral("é") + QString(10, 'b');
        QCOMPARE(ReplyLog::capped(text, 9000, none),
                 QString(4095, 'a') + QStringLiteral("… (9000 bytes)"));
        QCOMPARE(ReplyLog::capped(QStringLiteral("short"), 5, none), QStringLiteral("short"));
    }
};

QTEST_GUILESS_MAIN(TestServiceSecurity)
#include "test_service_security.moc"
