#include "CaptionAPI.h"
#include "HttpResponseReader.h"
#include "HttpTransport.h"
#include "LanguageSupportApi.h"
#include "MyHttpOverrides.h"
#include "ServiceFixture.h"
#include "StratoAPI.h"
#include "UploadAPI.h"
#include "support/StdoutCapture.h"
#include "support/TaskRunner.h"
#include "support/fake_service/MultipartReader.h"
#include "support/fake_service/TestCertificate.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlEngine>
#include <QSslConfiguration>
#include <QtTest>

namespace {

const QString key = QStringLiteral("SECRET-KEY-42");

// What each client makes of one reply of the languages, captions, upload and download endpoints.
struct ClientOutcomes {
    QString languages;
    QString captions;
    QString upload;
    QString download;
};

QString describe(const Outcome<QList<SubtitleLanguage>>& outcome) {
    if (outcome.raised)
        return "raised " + outcome.error;
    QStringList names;
    for (const SubtitleLanguage& language : *outcome.value)
        names << language.language_name_en;
    return names.join(',');
}

ClientOutcomes runEveryClient(FakeMediaService& service, const FakeReply& reply,
                              const QString& audioFile) {
    for (const QByteArray path : {"/v1/languages", "/v2/captions", "/v1/mp3", "/v1/download"})
        service.setReply(path, reply);
    ClientOutcomes outcomes;
    outcomes.languages = describe(runTask(LanguageSupportApi().fetchLanguagesFromApi()));
    const auto captions = runTask(CaptionAPI().getCaptions(QStringLiteral("c-1"), QString()));
    outcomes.captions = captions.raised ? "raised " + captions.error
                                        : "status " + QString::number(captions.value->statusCode);
    const auto upload = runTask(UploadAPI().uploadAudioFile(audioFile, QStringLiteral("local")));
    outcomes.upload = upload.raised ? "raised " + upload.error : "content id " + *upload.value;
    const auto download = runTask(StratoAPI().uploadYouTubeVideo(
        QStringLiteral("https://youtu.be/x"), QStringLiteral("ann@example.com"), key));
    outcomes.download = download.raised ? "raised " + download.error : "ok";
    return outcomes;
}

QString writeAudio(const QString& folder) {
    const QString path = QDir(folder).filePath(QStringLiteral("temp_audio.mp3"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("ID3 audio");
    return path;
}

} // namespace

class TestServiceBase : public QObject {
    Q_OBJECT

private slots:
    void endpointsComeFromTheConfiguredBases() {
        TempHome home;
        qputenv("VELO_CONVERSION_BASE_URL", "https://convert.test/");
        qputenv("VELO_UPLOAD_BASE_URL", "https://upload.test");
        qputenv("VELO_CAPTIONS_BASE_URL", "https://captions.test");
        qputenv("VELO_LANGUAGES_BASE_URL", "https://languages.test");
        const BaseAPI api;
        QCOMPARE(api.downloadPath, QStringLiteral("https://convert.test/v1/download"));
        QCOMPARE(api.audioUploadPath, QStringLiteral("https://upload.test/v1/mp3"));
        QCOMPARE(api.captionsPath, QStringLiteral("https://captions.test/v2/captions"));
        QCOMPARE(api.languagesPath, QStringLiteral("https://languages.test/v1/languages"));
        QCOMPARE(api.convertPath, QStringLiteral("https://convert.test/v1/convert"));
        QCOMPARE(api.defaultHeaders, (QList<QPair<QByteArray, QByteArray>>{
                                         {"Accept", "application/json; charset=UTF-8"},
                                         {"Content-Type", "application/json; charset=UTF-8"}}));
    }

    void servesTheQmlEngineToo() {
        QQmlEngine engine;
        MyHttpOverrides::install(&engine);
        QVERIFY(engine.networkAccessManagerFactory());
        QCOMPARE(engine.networkAccessManager()->redirectPolicy(),
                 QNetworkRequest::NoLessSafeRedirectPolicy);
        QCOMPARE(MyHttpOverrides::manager().redirectPolicy(),
                 QNetworkRequest::NoLessSafeRedirectPolicy);
    }

    void credentialsAreReadForEveryRequest() {
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        fixture.service.setReply("/v2/captions", FakeReply::json(200, "{}"));
        runTask(CaptionAPI().getCaptions(QStringLiteral("c"), QString()));
        fixture.storeCredentials(QStringLiteral("ann@example.com"), QStringLiteral("late-key"));
        runTask(CaptionAPI().getCaptions(QStringLiteral("c"), QString()));
        const auto requests = fixture.service.requests();
        QVERIFY(requests.value(0).body.contains(R"("email":"","content_id":"c")"));
        QVERIFY(requests.value(0).body.endsWith(R"("key":""})"));
        QVERIFY(requests.value(1).body.contains(R"("email":"ann@example.com")"));
        QVERIFY(requests.value(1).body.endsWith(R"("key":"late-key"})"));
    }

    void onlyStatus200Succeeds_data() {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("languages");
        QTest::addColumn<QString>("captions");
        QTest::addColumn<QString>("upload");
        QTest::addColumn<QString>("download");
        const QByteArray body = R"([{"language_code":"fr","language_name_en":"French",)"
                                R"("language_name_local":"Fran\u00e7ais"}])";
        const QString languagesFailed = "raised Exception: Failed to load languages from API";
        const QString downloadFailed =
            "raised Exception: Error uploading YouTube video: Invalid JSON: parse error at line "
            "1, column 1: syntax error while parsing value - ";
        QTest::newRow("200") << FakeReply::json(200, body) << "French"
                             << "status 200"
                             << "raised Expected the upload reply to be a JSON object, found an "
                                "array"
                             << "raised Exception: Error uploading YouTube video: Expected the "
                                "reply to be a JSON object, found an array";
        QTest::newRow("201") << FakeReply::json(201, body) << languagesFailed << "status 201"
                             << "content id "
                             << "raised Exception: Error uploading YouTube video: Expected the "
                                "reply to be a JSON object, found an array";
        QTest::newRow("204") << FakeReply::json(204, "") << languagesFailed << "status 204"
                             << "content id "
                             << downloadFailed + "unexpected end of input; expected '[', '{', "
                                                 "or a literal";
        QTest::newRow("404") << FakeReply::json(404, "{}") << languagesFailed << "status 404"
                             << "content id "
                             << "raised Exception: Error uploading YouTube video: Exception: "
                                "Failed to upload YouTube video. Status Code: 404. Message: "
                                "Failed to upload YouTube video.";
        QTest::newRow("500 with message")
            << FakeReply::json(500, R"({"message":"boom"})") << languagesFailed << "status 500"
            << "content id "
            << "raised Exception: Error uploading YouTube video: Exception: Failed to upload "
               "YouTube video. Status Code: 500. Message: boom";
        QTest::newRow("502 html") << FakeReply::text(502, "text/html",
                                                     "<html><body>Bad Gateway</body></html>")
                                  << languagesFailed << "status 502"
                                  << "content id "
                                  << downloadFailed + "invalid literal; last read: '<'";
    }
    void onlyStatus200Succeeds() {
        QFETCH(FakeReply, reply);
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        const ClientOutcomes outcomes =
            runEveryClient(fixture.service, reply, writeAudio(fixture.home.path()));
        QTEST(outcomes.languages, "languages");
        QTEST(outcomes.captions, "captions");
        QTEST(outcomes.upload, "upload");
        QTEST(outcomes.download, "download");
    }

    void decodesByTheReplyCharset_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("name"); // bytes of the English name in the reply
        QTest::addColumn<QString>("decoded");
        QTest::newRow("utf-8") << QByteArray("application/json; charset=utf-8")
                               << QByteArray("Fran\xc3\xa7"
                                             "ais")
                               << QStringLiteral("Français");
        QTest::newRow("quoted upper-case") << QByteArray("application/json;charset=\"UTF-8\"")
                                           << QByteArray("\xe4\xb8\xad") << QStringLiteral("中");
        QTest::newRow("no charset") << QByteArray("application/json")
                                    << QByteArray("Fran\xc3\xa7"
                                                  "ais")
                                    << QStringLiteral("FranÃ§ais");
        QTest::newRow("latin-1") << QByteArray("application/json; charset=ISO-8859-1")
                                 << QByteArray("Fran\xe7"
                                               "ais")
                                 << QStringLiteral("Français");
        QTest::newRow("unknown charset") << QByteArray("application/json; charset=x-unheard-of")
                                         << QByteArray("Fran\xe7"
                                                       "ais")
                                         << QStringLiteral("Français");
    }
    void decodesByTheReplyCharset() {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, name);
        QFETCH(QString, decoded);
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        fixture.service.setReply("/v1/languages",
                                 FakeReply::text(200, contentType,
                                                 R"([{"language_code":"x","language_name_en":")" +
                                                     name + R"(","language_name_local":"l"}])"));
        const auto outcome = runTask(LanguageSupportApi().fetchLanguagesFromApi());
        QVERIFY2(!outcome.raised, qPrintable(outcome.error));
        QCOMPARE(outcome.value->value(0).language_name_en, decoded);
    }

    void untrustedCertificateIsRefused() {
        TestCertificate certificate;
        QVERIFY2(certificate.generate(), qPrintable(certificate.error()));
        TempHome home;
        FakeMediaService service;
        QVERIFY(service.listenTls(certificate.certificateFile(), certificate.keyFile()));
        service.useForAllServices();
        service.setReply("/v2/captions", FakeReply::json(200, "{}"));

        const auto refused = runTask(CaptionAPI().getCaptions(QStringLiteral("c"), QString()));
        QVERIFY(refused.raised);
        QVERIFY2(refused.error.startsWith("SSL handshake failed"), qPrintable(refused.error));
        const QString audio = writeAudio(home.path());
        const auto refusedUpload = runTask(StratoAPI().uploadAndConvertAudio(audio, "a@b.c", key));
        QCOMPARE(refusedUpload.error,
                 "Exception: Error converting audio to video: " + refused.error);
        QVERIFY(service.requests().isEmpty());

        // A server with that certificate once it is in the trust store: the request goes through.
        FakeMediaService trusted;
        QVERIFY(trusted.listenTls(certificate.certificateFile(), certificate.keyFile()));
        trusted.useForAllServices();
        trusted.setReply("/v2/captions", FakeReply::json(200, "{}"));
        const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = original;
        trusting.addCaCertificates(certificate.certificateFile());
        QSslConfiguration::setDefaultConfiguration(trusting);
        const auto accepted = runTask(CaptionAPI().getCaptions(QStringLiteral("c"), QString()));
        trusted.setReply("/v1/convert", FakeReply::json(200, R"({"content_id":"tls"})"));
        const auto upload = runTask(StratoAPI().uploadAndConvertAudio(audio, "a@b.c", key));
        QSslConfiguration::setDefaultConfiguration(original);
        QVERIFY2(!upload.raised, qPrintable(upload.error));
        QCOMPARE(upload.value->content_id, QStringLiteral("tls"));
        QCOMPARE(trusted.requestsTo("/v1/convert").value(0).part("file")->body,
                 QByteArray("ID3 audio"));
        QVERIFY2(!accepted.raised, qPrintable(accepted.error));
        QCOMPARE(accepted.value->statusCode, 200);
        QCOMPARE(trusted.requests().size(), 2);
    }

    void keyNeverReachesTheLog() {
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        fixture.storeCredentials(QStringLiteral("ann@example.com"), key);
        const QString audio = writeAudio(fixture.home.path());
        // A service that echoes the key back, in success and in failure.
        const QByteArray echo = R"({"message":"key SECRET-KEY-42","content_id":"SECRET-KEY-42"})";
        StdoutCapture capture;
        runEveryClient(fixture.service, FakeReply::json(200, echo), audio);
        runEveryClient(fixture.service, FakeReply::json(500, echo), audio);
        runEveryClient(fixture.service,
                       FakeReply::json(200, R"([{"language_code":"SECRET-KEY-42",)"
                                            R"("language_name_en":"x",)"
                                            R"("language_name_local":"y"}])"),
                       audio);
        QVERIFY(capture.text().contains("<redacted>"));
        QVERIFY(!capture.text().contains(key));
    }

    void readsStreamedRepliesInAnySplit_data() {
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<bool>("closeAfter");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello")
                                << false << 200 << QByteArray("hello") << QString();
        QTest::newRow("interim then chunks")
            << QByteArray("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 500 Oops\r\n"
                          "Transfer-Encoding: chunked\r\n\r\n3;x=1\r\nabc\r\n"
                          "A\r\n0123456789\r\n0\r\nX-T: 1\r\n\r\n")
            << false << 500 << QByteArray("abc0123456789") << QString();
        QTest::newRow("until close") << QByteArray("HTTP/1.1 404 Not Found\r\n\r\n{}") << true
                                     << 404 << QByteArray("{}") << QString();
        QTest::newRow("no content") << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << false << 204
                                    << QByteArray() << QString();
        QTest::newRow("cut short") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc")
                                   << true << 200 << QByteArray() << "Connection closed";
        QTest::newRow("not http") << QByteArray("SSH-2.0-OpenSSH\r\n\r\n") << false << 0
                                  << QByteArray() << "Invalid HTTP reply";
        QTest::newRow("bad chunk") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked"
                                                 "\r\n\r\nzz\r\n")
                                   << false << 200 << QByteArray() << "Invalid chunk size";
        QTest::newRow("announced too large")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\n") << false << 200
            << QByteArray() << "Reply body larger than 64 MiB";
    }
    void readsStreamedRepliesInAnySplit() {
        QFETCH(QByteArray, wire);
        QFETCH(bool, closeAfter);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        for (const int chunk : {1, 3, 1000}) {
            HttpResponseReader reader(HttpTransport::maxReplyBytes);
            auto progress = HttpResponseReader::Progress::NeedMore;
            for (qsizetype at = 0;
                 at < wire.size() && progress == HttpResponseReader::Progress::NeedMore;
                 at += chunk)
                progress = reader.feed(wire.mid(at, chunk));
            if (closeAfter && progress == HttpResponseReader::Progress::NeedMore)
                progress = reader.closed();
            QCOMPARE(reader.error(), error);
            QCOMPARE(progress, error.isNull() ? HttpResponseReader::Progress::Complete
                                              : HttpResponseReader::Progress::Failed);
            if (error.isNull()) {
                QCOMPARE(reader.reply().statusCode, status);
                QCOMPARE(reader.reply().body, body);
            }
        }
    }

    void fakeServiceServesFiles() {
        TempHome home;
        FakeMediaService service;
        QVERIFY(service.listen());
        QByteArray content(3 * 1024 * 1024 + 7, Qt::Uninitialized);
        for (qsizetype i = 0; i < content.size(); ++i)
            content[i] = char(i % 251);
        const QString path = QDir(home.path()).filePath("video.mp4");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        file.close();
        service.setReply("/files/video.mp4", FakeReply::file(path, "video/mp4"));

        const QUrl url(service.baseUrl() + "/files/video.mp4?sig=1");
        QNetworkReply* head = MyHttpOverrides::manager().head(QNetworkRequest(url));
        QVERIFY(QTest::qWaitFor([&] { return head->isFinished(); }, 10000));
        QCOMPARE(head->header(QNetworkRequest::ContentLengthHeader).toLongLong(), content.size());
        QNetworkReply* get = MyHttpOverrides::manager().get(QNetworkRequest(url));
        QVERIFY(QTest::qWaitFor([&] { return get->isFinished(); }, 10000));
        QCOMPARE(get->readAll(), content);
        QCOMPARE(service.requests().value(1).method, QByteArray("GET"));
        QCOMPARE(service.requests().value(1).target, QByteArray("/files/video.mp4?sig=1"));
        delete head;
        delete get;
    }

    void multipartReaderSurvivesAnySplit() {
        const QByteArray boundary = "b0undary";
        const QByteArray body = "preamble\r\n--b0undary\r\n"
                                "Content-Disposition: form-data; name=\"key\"\r\n\r\n"
                                "value\r\n--b0undary\r\n"
                                "Content-Disposition: form-data; name=\"file\"; "
                                "filename=\"a;b.mp3\"\r\nContent-Type: audio/mpeg\r\n\r\n"
                                "\r\n--b0undar\r\n-data\r\n--b0undary--\r\n";
        for (const int chunk : {1, 2, 7, 1000}) {
            MultipartReader reader(boundary, 1024);
            for (qsizetype at = 0; at < body.size(); at += chunk)
                reader.feed(body.mid(at, chunk));
            QVERIFY(reader.isComplete());
            QCOMPARE(reader.parts().size(), 2);
            QCOMPARE(reader.parts()[0].name, QByteArray("key"));
            QCOMPARE(reader.parts()[0].body, QByteArray("value"));
            QCOMPARE(reader.parts()[1].fileName, QByteArray("a;b.mp3"));
            QCOMPARE(reader.parts()[1].contentType, QByteArray("audio/mpeg"));
            QCOMPARE(reader.parts()[1].body, QByteArray("\r\n--b0undar\r\n-data"));
        }
    }
};

QTEST_GUILESS_MAIN(TestServiceBase)
#include "test_service_base.moc"
