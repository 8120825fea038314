/*
 * Drives both StratoAPI calls, audio conversion and YouTube download, against a scripted local
 * HTTP service. A test starts a ServiceFixture, sets the reply for one path, runs the call through
 * runTask, and then checks the recorded request, the returned value or error text, and what was
 * printed. The fixture has to be started before a reply is set or a call is made. Data tables hold
 * the reply variants, and the slot of the same name runs once for each row.
 */
#include "HttpTransport.h"
#include "ServiceFixture.h"
#include "StratoAPI.h"
#include "support/StdoutCapture.h"
#include "support/TaskRunner.h"

#include <QTcpServer>
#include <QtTest>

namespace {

// This address also stands spelled out in the expected log line and request body of the download
// test, so it must be changed there too.
const QString email = QStringLiteral("ann@example.com");
// The redaction test puts this same text into a service reply, and the download test expects it in
// the request body; all copies must stay equal.
const QString key = QStringLiteral("SECRET-KEY-42");
const QString youtubeLink = QStringLiteral("https://youtu.be/abc123?t=4");

// Returns the path even when the file can't be opened, so a failed write shows up later as an
// upload error or a content mismatch. The QFile destructor flushes and closes the file on return,
// before the upload reads it.
QString writeFile(const QString& folder, const QString& name, const QByteArray& content) {
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

// A port on which nothing listens.
quint16 closedPort() {
    // Port 0 lets the system choose a free port. The number is read while the server still
    // listens; the destructor then closes it, which is what makes the port refuse connections.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// Builds a status 200 reply that breaks off halfway, so that only the missing bytes can cause the
// failure. Integer division rounds down: a 45-byte body is dropped after 22 bytes.
FakeReply cutShort(const QByteArray& body) {
    FakeReply reply = FakeReply::json(200, body);
    reply.dropAfterBytes = body.size() / 2;
    return reply;
}

} // namespace

// Qt Test runs the private slots as tests and feeds those with a matching _data slot row by row.
// Each test builds its own fixture, so scripted replies and recorded requests don't carry over.
class TestStratoApi : public QObject {
    Q_OBJECT

private slots:
    void convertSendsMultipartFieldsThenFile() {
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        // The file is compared byte for byte at the end, so a truncated or altered body would be
        // noticed.
        const QByteArray audio(300000, '\x5a');
        const QString file = writeFile(fixture.home.path(), "talk one.m4a", audio);
        fixture.service.setReply("/v1/convert", FakeReply::json(200, "{}"));

        // Capturing starts after the fixture and file are set up, because the next check compares
        // the complete list of printed lines.
        StdoutCapture capture;
        QVERIFY(!runTask(StratoAPI().uploadAndConvertAudio(file, email, key)).raised);
        QCOMPARE(capture.lines(), QStringList{"Uploading audio for conversion to " +
                                              fixture.service.baseUrl() + "/v1/convert"});

        // value(0) yields a default-constructed request if none arrived, so the checks below fail
        // normally instead of indexing an empty list.
        const FakeRequest request = fixture.service.requests().value(0);
        QCOMPARE(request.method, QByteArray("POST"));
        QVERIFY(request.header("Content-Type").startsWith("multipart/form-data; boundary="));
        QVERIFY(!request.hasHeader("Accept"));
        // The announced length must equal the body size the service counted, including the
        // multipart boundaries and part headers.
        QCOMPARE(request.header("Content-Length").toLongLong(), request.bodySize);
        // The order matters here: the two text fields precede the file.
        QCOMPARE(request.partNames(), (QList<QByteArray>{"email", "key", "file"}));
        QCOMPARE(request.part("email")->body, email.toUtf8());
        QCOMPARE(request.part("key")->body, key.toUtf8());
        QCOMPARE(request.part("file")->fileName, QByteArray("talk one.m4a"));
        QCOMPARE(request.part("file")->contentType, QByteArray("application/octet-stream"));
        QCOMPARE(request.part("file")->body, audio);
    }

    void downloadSendsJsonAndLogsWithoutKey() {
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        fixture.service.setReply("/v1/download", FakeReply::json(200, "{}"));

        StdoutCapture capture;
        QVERIFY(!runTask(StratoAPI().uploadYouTubeVideo(youtubeLink, email, key)).raised);
        // The whole line is compared, so printing the key, or another member of the body, would
        // fail the test.
        QCOMPARE(capture.lines(),
                 QStringList{"Sending request to " + fixture.service.baseUrl() +
                             "/v1/download with body: {email: ann@example.com, content_url: " +
                             youtubeLink + ", mode: moderate}"});

        const FakeRequest request = fixture.service.requests().value(0);
        // The comparison is on raw bytes, so member order, the lack of spaces and the unescaped
        // slashes in the link are all fixed by it.
        QCOMPARE(request.body, QByteArray(R"({"email":"ann@example.com","key":"SECRET-KEY-42",)"
                                          "\"content_url\":\"https://youtu.be/abc123?t=4\","
                                          R"("mode":"moderate"})"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json; charset=UTF-8"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json; charset=UTF-8"));
    }

    void readsConvertReplies_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("rendered");
        // Members missing from a successful reply are no error: texts become empty and the
        // duration becomes 0.0.
        QTest::newRow("empty object")
            << QByteArray("{}")
            << "{message: , presigned_download_url: , thumbnail_url: , file_name: , "
               "content_id: , content_duration_seconds: 0.0, content_source: }";
        // Null reads like a missing member, unknown members are ignored, and the integer 95 is
        // taken as a real number and rendered as 95.0. The members are shuffled in the reply, yet
        // the rendering keeps its own order.
        QTest::newRow("integer duration, nulls, extra members")
            << QByteArray(R"({"content_source":"upload","extra":[1],"content_id":"c9",)"
                          "\"message\":null,\"presigned_download_url\":\"https://h/f.mp4\","
                          R"("thumbnail_url":"","file_name":"f.mp4",)"
                          R"("content_duration_seconds":95})")
            << "{message: , presigned_download_url: https://h/f.mp4, thumbnail_url: , "
               "file_name: f.mp4, content_id: c9, content_duration_seconds: 95.0, "
               "content_source: upload}";
        QTest::newRow("real duration")
            << QByteArray(R"({"content_duration_seconds":12.25})")
            << "{message: , presigned_download_url: , thumbnail_url: , file_name: , "
               "content_id: , content_duration_seconds: 12.25, content_source: }";
    }
    void readsConvertReplies() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, rendered);
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        const QString file = writeFile(fixture.home.path(), "a.mp3", "ID3");
        fixture.service.setReply("/v1/convert", FakeReply::json(200, reply));
        const auto outcome = runTask(StratoAPI().uploadAndConvertAudio(file, email, key));
        // A failed check returns from the slot, so the value is dereferenced only when the call
        // didn't raise.
        QVERIFY2(!outcome.raised, qPrintable(outcome.error));
        // Rendering the whole object checks every member at once, together with their order and
        // the number format.
        QCOMPARE(Log::render(outcome.value->toJson()), rendered);
    }

    void readsDownloadReply() {
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        fixture.service.setReply(
            "/v1/download",
            FakeReply::json(200,
                            "{\"message\":\"ok\",\"download\":\"https://h/v.mp4\",\"file_name\":"
                            "\"v.mp4\",\"content_id\":\"y1\",\"thumbnail_url\":\"https://h/t.jpg\","
                            R"("content_duration_seconds":95})"));
        const auto outcome = runTask(StratoAPI().uploadYouTubeVideo(youtubeLink, email, key));
        QVERIFY2(!outcome.raised, qPrintable(outcome.error));
        // The reference points into outcome, which has to stay alive for the checks below.
        const StratoUploadResponse& response = *outcome.value;
        QCOMPARE(response.message, QStringLiteral("ok"));
        QCOMPARE(response.download, QStringLiteral("https://h/v.mp4"));
        QCOMPARE(response.file_name, QStringLiteral("v.mp4"));
        QCOMPARE(response.content_id, QStringLiteral("y1"));
        QCOMPARE(response.thumbnail_url, QStringLiteral("https://h/t.jpg"));
        QCOMPARE(response.content_duration_seconds, 95);
    }

    void failuresCarryTheirTexts_data() {
        QTest::addColumn<bool>("convert");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("error");
        // The call wraps whatever went wrong in its own prefix. A rejected status carries a second
        // "Exception: " inside it, while JSON, member type and connection errors follow the prefix
        // directly.
        const QString convert = "Exception: Error converting audio to video: ";
        const QString download = "Exception: Error uploading YouTube video: ";
        // Shared by both calls. The expected error speaks of JSON and not of status 502, because
        // the body is parsed before the status is judged.
        const FakeReply html = FakeReply::text(502, "text/html", "<html>Bad gateway</html>");
        const QString htmlError = "Invalid JSON: parse error at line 1, column 1: syntax error "
                                  "while parsing value - invalid literal; last read: '<'";

        QTest::newRow("download 500 with message")
            << false << FakeReply::json(500, R"({"message":"Video is private"})")
            << download + "Exception: Failed to upload YouTube video. Status Code: 500. "
                          "Message: Video is private";
        // Without a message member the failure text itself serves as the message, so it appears
        // twice with the status code between.
        QTest::newRow("download 404 without message")
            << false << FakeReply::json(404, R"({"error":"x"})")
            << download + "Exception: Failed to upload YouTube video. Status Code: 404. "
                          "Message: Failed to upload YouTube video.";
        // Success means exactly 200, not the whole 2xx range. The null message falls back to the
        // default text just as a missing one does.
        QTest::newRow("download 201 is a failure")
            << false << FakeReply::json(201, R"({"message":null})")
            << download + "Exception: Failed to upload YouTube video. Status Code: 201. "
                          "Message: Failed to upload YouTube video.";
        QTest::newRow("download 502 html") << false << html << download + htmlError;
        // The download duration must be an integer, unlike the convert duration, where 12.25 is
        // accepted.
        QTest::newRow("download real duration")
            << false << FakeReply::json(200, R"({"content_duration_seconds":95.5})")
            << download + R"(JSON member "content_duration_seconds" is a real number, )"
                          "expected an integer";
        QTest::newRow("download not an object")
            << false << FakeReply::json(200, R"(["x"])")
            << download + "Expected the reply to be a JSON object, found an array";
        QTest::newRow("download cut short")
            << false << cutShort("{\"message\":\"ok\",\"download\":\"https://h/v.mp4\"}")
            << download + "Connection closed";

        QTest::newRow("convert 404 without message")
            << true << FakeReply::json(404, "{}")
            << convert + "Exception: Failed to convert audio to video. Status Code: 404. "
                         "Message: Failed to convert audio to video.";
        QTest::newRow("convert 500 with message")
            << true << FakeReply::json(500, R"({"message":"Disk full"})")
            << convert + "Exception: Failed to convert audio to video. Status Code: 500. "
                         "Message: Disk full";
        // The empty body fails as JSON first, so the status code never reaches the text.
        QTest::newRow("convert 204 is a failure")
            << true << FakeReply::json(204, "")
            << convert + "Invalid JSON: parse error at line 1, column 1: syntax error while "
                         "parsing value - unexpected end of input; expected '[', '{', or a "
                         "literal";
        QTest::newRow("convert 502 html") << true << html << convert + htmlError;
        QTest::newRow("convert wrong member type")
            << true << FakeReply::json(200, R"({"content_id":7})")
            << convert + R"(JSON member "content_id" is an integer, expected a string)";
        // The message is type-checked on failure replies too, and the type error then replaces the
        // status text.
        QTest::newRow("convert message of wrong type on failure")
            << true << FakeReply::json(500, R"({"message":{"a":1}})")
            << convert + R"(JSON member "message" is an object, expected a string)";
        QTest::newRow("convert cut short")
            << true << cutShort("{\"presigned_download_url\":\"https://h/f.mp4\"}")
            << convert + "Connection closed";
    }
    void failuresCarryTheirTexts() {
        QFETCH(bool, convert);
        QFETCH(FakeReply, reply);
        QFETCH(QString, error);
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        const QString file = writeFile(fixture.home.path(), "a.mp3", "ID3");
        fixture.service.setReply(convert ? "/v1/convert" : "/v1/download", reply);

        StdoutCapture capture;
        // The two calls return different outcome types, so each branch takes the error text to
        // give the conditional a common type. A call that doesn't raise leaves a text that can't
        // match the expected one.
        const QString raised =
            convert ? runTask(StratoAPI().uploadAndConvertAudio(file, email, key)).error
                    : runTask(StratoAPI().uploadYouTubeVideo(youtubeLink, email, key)).error;
        QCOMPARE(raised, error);
        // Checked for every row, so no failure path may print the key.
        QVERIFY(!capture.text().contains(key));
    }

    // Goes through failures in stages: files that can't be opened, a reply that is too large, and
    // a refused connection. The stages share one fixture, so their order matters.
    void failuresBeforeOrWithoutAReply() {
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        const QString missing = QDir(fixture.home.path()).filePath("missing.mp3");
        QCOMPARE(runTask(StratoAPI().uploadAndConvertAudio(missing, email, key)).error,
                 "Exception: Error converting audio to video: Cannot open file, path = '" +
                     missing + "' (No such file or directory)");
        QCOMPARE(runTask(StratoAPI().uploadAndConvertAudio(fixture.home.path(), email, key)).error,
                 "Exception: Error converting audio to video: Cannot open file, path = '" +
                     fixture.home.path() + "' (Is a directory)");
        // Must come before the next stage, which does send a request. It shows that the file is
        // opened before the service is contacted.
        QVERIFY(fixture.service.requests().isEmpty());

        // One byte over the limit. Blanks alone aren't valid JSON either, so the expected text
        // also shows that the size is checked before parsing.
        FakeReply huge = FakeReply::json(200, QByteArray(HttpTransport::maxReplyBytes + 1, ' '));
        fixture.service.setReply("/v1/download", huge);
        QCOMPARE(runTask(StratoAPI().uploadYouTubeVideo(youtubeLink, email, key)).error,
                 "Exception: Error uploading YouTube video: Reply body larger than 64 MiB");

        // Redirects the base URL away from the running fixture service, so this stage has to come
        // last. The variable is set before the new StratoAPI is created.
        qputenv("VELO_CONVERSION_BASE_URL", "http://127.0.0.1:" + QByteArray::number(closedPort()));
        QCOMPARE(runTask(StratoAPI().uploadYouTubeVideo(youtubeLink, email, key)).error,
                 "Exception: Error uploading YouTube video: Connection refused");
    }

    void serviceMessagesNeverRevealTheKey() {
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        // The service echoes the key in its message. The key must be replaced in the raised error
        // as well, not just in printed lines.
        fixture.service.setReply("/v1/download",
                                 FakeReply::json(403, R"({"message":"Bad key SECRET-KEY-42"})"));
        QCOMPARE(runTask(StratoAPI().uploadYouTubeVideo(youtubeLink, email, key)).error,
                 "Exception: Error uploading YouTube video: Exception: Failed to upload YouTube "
                 "video. Status Code: 403. Message: Bad key <redacted>");
    }
};

// Provides a main with a QCoreApplication and no GUI. The moc file included below is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestStratoApi)
#include "test_strato_api.moc"
