/*
 * Exercises UploadAPI::uploadAudioFile against a scripted local service and a real history
 * database in the fixture's home folder. The upload takes its email and key from stored
 * credentials and the original format from the database row of the file, then posts a multipart
 * form and returns the content id. The tests check the form, the printed lines and the outcome,
 * where a failure status gives an empty id while an unreadable file or reply raises. The database
 * helper is a shared instance, so its connection is closed after each test.
 */
#include "ServiceFixture.h"
#include "UploadAPI.h"
#include "VideoHistoryDatabaseHelper.h"
#include "support/StdoutCapture.h"
#include "support/TaskRunner.h"

#include <QtTest>

namespace {

// The failure status test spells this key out in its reply, and the content-length expected there
// depends on its 13 characters.
const QString key = QStringLiteral("SECRET-KEY-42");

// Creates the parent folders first, since callers pass paths in folders that may not exist yet.
// The path is returned even if the file couldn't be opened.
QString writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

// The lines this client wrote, from its first line on (the database logs lines of its own).
QStringList uploadLines(StdoutCapture& capture) {
    QStringList lines = capture.lines();
    // Drops whatever was printed before the upload began. If the marker line never appears the
    // list ends up empty, and the callers' comparisons fail.
    while (!lines.isEmpty() && !lines.first().startsWith(QLatin1String("Upload 7877 ")))
        lines.removeFirst();
    // The database can also print between the client's own lines, so its lines are filtered out by
    // prefix to keep the positions used by the callers stable.
    lines.removeIf([](const QString& line) {
        return line.startsWith("The DB response is") || line.startsWith("Korvane directory");
    });
    return lines;
}

} // namespace

class TestUploadApi : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test and each data row, when the fixture of that run is already destroyed.
    // The helper instance outlives the fixture, so its connection has to be closed explicitly.
    void cleanup() { runTask(VideoHistoryDatabaseHelper::instance().closeConnection()); }

    void sendsFieldsInOrderThenTheFile() {
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        // uploadAudioFile takes only a file and a source, so the email and key fields checked
        // below can come only from here.
        fixture.storeCredentials(QStringLiteral("ann@example.com"), key);
        const QByteArray audio(70000, '\x33');
        const QString file = writeFile(fixture.home.path() + "/tmp/temp_audio.mp3", audio);
        fixture.service.setReply("/v1/mp3", FakeReply::json(200, R"({"content_id":"c-1"})"));

        const auto outcome = runTask(UploadAPI().uploadAudioFile(file, "https://x.test/v/1"));
        // A raised call has no value and would compare as "failed", so the check doesn't
        // dereference an empty optional.
        QCOMPARE(outcome.value.value_or("failed"), QStringLiteral("c-1"));

        const FakeRequest request = fixture.service.requests().value(0);
        QCOMPARE(request.path, QByteArray("/v1/mp3"));
        QVERIFY(request.header("Content-Type").startsWith("multipart/form-data; boundary="));
        QVERIFY(!request.hasHeader("Accept"));
        QCOMPARE(request.header("Content-Length").toLongLong(), request.bodySize);
        // This check also guards the indexed loop below: it ends the test unless exactly these six
        // parts arrived.
        QCOMPARE(request.partNames(), (QList<QByteArray>{"original_file_format", "key", "email",
                                                         "method", "content_url", "file"}));
        // Listed in the order of the first five parts. The leading NA is the default format, since
        // no history row was stored for this file.
        const QList<QByteArray> values{"NA", key.toUtf8(), "ann@example.com", "moderate",
                                       "https://x.test/v/1"};
        for (int i = 0; i < values.size(); ++i)
            QCOMPARE(request.parts[i].body, values[i]);
        QCOMPARE(request.part("file")->fileName, QByteArray("temp_audio.mp3"));
        QCOMPARE(request.part("file")->contentType, QByteArray("audio/mpeg"));
        QCOMPARE(request.part("file")->body, audio);
    }

    // Covers three database states: no row, a row whose format is null, and a row with a format.
    // The first two must send the same default and print the same line.
    void looksUpTheRecordedFormat_data() {
        QTest::addColumn<QVariant>("format"); // invalid: no row at all
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("line");
        QTest::newRow("no row") << QVariant() << QByteArray("NA")
                                << "original_file_format not found in DB for filePath: %1. "
                                   "Using default: NA";
        // A variant holding nullptr is valid but null, which sets this row apart from the invalid
        // variant above.
        QTest::newRow("null column")
            << QVariant::fromValue(nullptr) << QByteArray("NA")
            << "original_file_format not found in DB for filePath: %1. Using default: NA";
        QTest::newRow("recorded") << QVariant("wav") << QByteArray("wav")
                                  << "Retrieved original_file_format from DB: wav for "
                                     "filePath: %1";
    }
    void looksUpTheRecordedFormat() {
        QFETCH(QVariant, format);
        QFETCH(QByteArray, sent);
        QFETCH(QString, line);
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        fixture.storeCredentials(QStringLiteral("ann@example.com"), key);
        const QString file = writeFile(fixture.home.appFolder() + "/song.mp3", "ID3");
        // An invalid variant skips the insert altogether; a null one inserts the row but leaves
        // the format unset. The stored path is the same string that is uploaded below, so the
        // lookup can match it.
        if (format.isValid()) {
            HistoryRecord record{{"path", file}, {"title", "song"}};
            if (!format.isNull())
                record.set("original_file_format", format);
            QVERIFY(!runTask(VideoHistoryDatabaseHelper::instance().insertVideo(record)).raised);
        }
        fixture.service.setReply("/v1/mp3", FakeReply::json(200, R"({"content_id":"c-2"})"));

        // Starts after the insert, so the capture holds only what the upload and its lookup print.
        StdoutCapture capture;
        const auto outcome = runTask(UploadAPI().uploadAudioFile(file, "local"));
        QCOMPARE(outcome.value.value_or("failed"), QStringLiteral("c-2"));
        QCOMPARE(fixture.service.requests().value(0).part("original_file_format")->body, sent);
        const QString url = fixture.service.baseUrl() + "/v1/mp3";
        // Fixes the full sequence of seven lines. The lookup result is the fourth, with the file
        // path put in place of %1.
        QCOMPARE(
            uploadLines(capture),
            (QStringList{"Upload 7877 " + file + " ----> local", "super.audioUploadPath," + url,
                         "file path," + file, line.arg(file), "contentUrl local",
                         "{content_id: c-2}", "Upload successful: {content_id: c-2}"}));
        QVERIFY(!capture.text().contains(key));
    }

    // The format lookup is optional: when the database can't be read, the upload goes on with NA
    // and the error is only printed. No credentials are stored here either, and the upload still
    // succeeds.
    void lookupFailureStillUploads() {
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        // Puts 4096 filler bytes where the database belongs, before the upload tries to read it.
        writeFile(fixture.home.appFolder() + "/video_history.db", QByteArray(4096, 'x'));
        const QString file = writeFile(fixture.home.path() + "/a.mp3", "ID3");
        fixture.service.setReply("/v1/mp3", FakeReply::json(200, R"({"content_id":"c-3"})"));

        StdoutCapture capture;
        const auto outcome = runTask(UploadAPI().uploadAudioFile(file, "local"));
        QCOMPARE(outcome.value.value_or("failed"), QStringLiteral("c-3"));
        QCOMPARE(fixture.service.requests().value(0).part("original_file_format")->body,
                 QByteArray("NA"));
        const QStringList lines = uploadLines(capture);
        // Index 3 is where the lookup result stands in a normal run too, after the upload, URL and
        // file path lines.
        QCOMPARE(lines.value(3), "Error retrieving original_file_format from DB for filePath: " +
                                     file + ". Using default: NA");
        // "Error: " is 7 characters long, so a larger size means that an actual error text
        // follows.
        QVERIFY2(lines.value(4).startsWith("Error: ") && lines.value(4).size() > 7,
                 qPrintable(lines.value(4)));
        QVERIFY(lines.value(5).startsWith("Stack Trace: "));
        // Searches the whole output because the stack trace before this line may span a varying
        // number of lines.
        QVERIFY(capture.text().contains("contentUrl local\n"));
    }

    // A failure status doesn't raise, unlike in StratoAPI: the caller gets an empty content id,
    // and the status, headers and body are printed.
    void failureStatusYieldsEmptyContentId() {
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        fixture.storeCredentials(QStringLiteral("ann@example.com"), key);
        const QString file = writeFile(fixture.home.path() + "/a.mp3", "ID3");
        fixture.service.setReply("/v1/mp3",
                                 FakeReply::json(500, R"({"error":"key SECRET-KEY-42 refused"})"));

        StdoutCapture capture;
        const auto outcome = runTask(UploadAPI().uploadAudioFile(file, "local"));
        // A raised call would give "failed" here, so this tells an empty id apart from an
        // exception.
        QCOMPARE(outcome.value.value_or("failed"), QString());
        // Only the last three lines concern the failure; the earlier ones are the usual upload
        // progress.
        const QStringList lines = capture.lines().mid(capture.lines().size() - 3);
        QCOMPARE(lines[0], QStringLiteral("Upload failed with status: 500"));
        // The 37 bytes are the length of the reply as sent, with the full key in it. Redaction
        // changes only the printed text, not the reported header.
        QCOMPARE(lines[1], QStringLiteral("Upload failed with status: {status: 500, headers: "
                                          "{content-type: application/json, content-length: 37, "
                                          "connection: close}}"));
        QCOMPARE(lines[2], QStringLiteral(R"(response: {"error":"key <redacted> refused"})"));
        QVERIFY(!capture.text().contains(key));
    }

    void raisesOnUnreadableFileOrReply_data() {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QString>("error");
        // The reply is left at its default because this row never reaches the service.
        QTest::newRow("missing file")
            << FakeReply() << false << "Cannot open file, path = '%1' (No such file or directory)";
        QTest::newRow("no content_id") << FakeReply::json(200, R"({"id":"c"})") << true
                                       << R"(JSON member "content_id" is missing)";
        QTest::newRow("content_id not a text")
            << FakeReply::json(200, R"({"content_id":12})") << true
            << R"(JSON member "content_id" is an integer, expected a string)";
        QTest::newRow("not json") << FakeReply::text(200, "text/html", "<p>ok</p>") << true
                                  << "Invalid JSON: parse error at line 1, column 1: syntax error "
                                     "while parsing value - invalid literal; last read: '<'";
        // The syntax is valid, but 1e400 exceeds the largest double, about 1.8e308. The whole
        // reply is rejected even though content_id itself is fine.
        QTest::newRow("number beyond a double")
            << FakeReply::json(200, R"({"content_id":"c","size":1e400})") << true
            << "Invalid JSON: number overflow parsing '1e400'";
        QTest::newRow("not an object") << FakeReply::json(200, R"("c-1")") << true
                                       << "Expected the upload reply to be a JSON object, found a "
                                          "string";
    }
    void raisesOnUnreadableFileOrReply() {
        QFETCH(FakeReply, reply);
        QFETCH(bool, fileExists);
        QFETCH(QString, error);
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        const QString file = fileExists ? writeFile(fixture.home.path() + "/a.mp3", "ID3")
                                        : fixture.home.path() + "/missing.mp3";
        fixture.service.setReply("/v1/mp3", reply);
        const auto outcome = runTask(UploadAPI().uploadAudioFile(file, "local"));
        QVERIFY(outcome.raised);
        // Only the missing file row contains %1, so the path is filled in just for that one.
        QCOMPARE(outcome.error, error.contains("%1") ? error.arg(file) : error);
        // A missing file must be noticed before anything is sent, while a bad reply implies
        // exactly one request, with no retry.
        QCOMPARE(fixture.service.requests().size(), fileExists ? 1 : 0);
    }
};

// The tests need an event loop but no GUI, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestUploadApi)
#include "test_upload_api.moc"
