/*
 * Runs downloads through the view's state object against a fake service and checks the saved file,
 * the progress shown, the log, the messages, the navigation and the library rows. A case sets a
 * reply for /v1/download, which names the address of the file, and usually one for that address,
 * then lets downloadLink() type the link, start the download and wait for its end. The fixture is
 * built anew for each case, but preferences, messages and the library are reached through shared
 * instances. Cases therefore poll for the messages and rows that arrive after the download has
 * ended, so that these do not spill into the next case.
 */
#include "ImportFixture.h"
#include "YoutubeVideoDownloaderState.h"
#include "YtbLinkCubit.h"
#include "support/StdoutCapture.h"
#include "support/TaskRunner.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The "?t=4" matters: the video ID recorded must be "abc123" without it, while content_url keeps
// the link exactly as typed.
const QString shortLink = QStringLiteral("https://youtu.be/abc123?t=4");
constexpr qint64 mebibyte = 1024 * 1024;

// A file of `size` zero bytes that takes no room on disk.
QString sparseFile(const QString& path, qint64 size) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.resize(size);
    return path;
}

// Only the address and the file name vary between cases. The fixed values, such as content_id
// "yc1" and 61 seconds, are the ones the log and library checks expect to find again.
QByteArray serviceReply(const QString& download, const QString& fileName) {
    const QJsonObject reply{{"message", "ok"},
                            {"download", download},
                            {"file_name", fileName},
                            {"content_id", "yc1"},
                            {"thumbnail_url", "https://img.example/t.jpg"},
                            {"content_duration_seconds", 61}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// Gives an empty optional while the library has no row for the path, so it can be polled until the
// row is written.
std::optional<HistoryRecord> rowAt(const QString& path) {
    return awaitTask(VideoHistoryDatabaseHelper::instance().getVideoByPath(path));
}

QStringList linesStartingWith(const QStringList& lines, const QString& prefix) {
    QStringList found;
    for (const QString& line : lines) {
        if (line.startsWith(prefix))
            found << line;
    }
    return found;
}

// Served in steps, so the view sees the transfer part-way whatever the machine's speed.
FakeReply pacedFile(const QString& path) {
    FakeReply reply = FakeReply::file(path, "video/mp4");
    reply.chunkPauseMs = 2;
    return reply;
}

// Keeps the order of the requests given, which lets a case tell the size query (HEAD) from the
// transfer itself (GET).
QList<QByteArray> methodsOf(const QList<FakeRequest>& requests) {
    QList<QByteArray> methods;
    for (const FakeRequest& request : requests)
        methods << request.method;
    return methods;
}

// Runs one download of `text` to its end and gives every progress value the view showed.
QList<double> downloadLink(YoutubeVideoDownloaderState& state, const QString& text) {
    QList<double> shown;
    QObject::connect(&state, &YoutubeVideoDownloaderState::changed, &state,
                     [&] { shown << state.progress(); });
    QSignalSpy finished(&state, &YoutubeVideoDownloaderState::downloadFinished);
    state.linkEdited(text);
    state.download();
    // The signal may already have come during download(), for instance when a link is refused at
    // once. Waiting then would last the full minute for a second signal.
    if (finished.isEmpty())
        finished.wait(60000);
    // The lambda writes to the local list, so its connection must be gone before this function
    // returns. The call drops every connection in which the state is both sender and receiver,
    // including one a case made beforehand with the state as its context; repeated downloads on
    // one state do not pile up listeners.
    state.disconnect(&state);
    return shown;
}

// The library records a finished download after the download has ended; a case that downloads
// waits for the row, so it cannot land in the next case's library.
qsizetype recordedVideos() {
    return awaitTask(VideoHistoryDatabaseHelper::instance().getVideoHistory()).size();
}

} // namespace

class TestYoutubeDownloader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Timing::setScale(1000); }

    void init() {
        // Messages of the previous case are all shown before this one starts listening.
        QTRY_VERIFY(!SnackBarHelper::instance().showing());
        _fixture = std::make_unique<ImportFixture>();
        // Stored again for each case, because one of them removes the "key" preference.
        ImportFixture::storeCredentials();
    }

    // QtTest calls this after a failed case too, so the fixture goes even when a check has
    // returned early.
    void cleanup() { _fixture.reset(); }

    void downloadsWithProgressAndSpeedThenRecordsAndPlays() {
        ImportFixture& f = *_fixture;
        const QString source = sparseFile(f.home.path() + "/source.bin", 32 * mebibyte);
        // The reply names no character set, so "Musée" arrives one character per UTF-8 byte.
        f.service.setReply(
            "/v1/download",
            FakeReply::json(200, serviceReply(f.url("/files/v.mp4"), QString("Mus\u00e9e"))));
        f.service.setReply("/files/v.mp4", pacedFile(source));
        YoutubeVideoDownloaderState state;
        state.linkEdited(shortLink);
        QVERIFY(state.buttonVisible());

        StdoutCapture capture;
        const qint64 started = QDateTime::currentMSecsSinceEpoch();
        const QList<double> shown = downloadLink(state, shortLink);

        // The title keeps its accent but the file name does not: "Musée" is saved as "Mus_e.mp4",
        // with one underscore for the one character replaced.
        const QString path = f.home.appFolder() + "/Mus_e.mp4";
        QCOMPARE(QFileInfo(path).size(), 32 * mebibyte);
        QCOMPARE(f.appFiles(), QStringList{"Mus_e.mp4"});
        QCOMPARE(f.messages, QStringList());
        // The shared cubit still holds the link after a success, although the view's own field is
        // emptied, as checked below.
        QCOMPARE(YtbLinkCubit::instance().state(), shortLink);
        // HEAD asks for the size before GET fetches the file, each exactly once. The size is what
        // makes values between 0 and 1 possible in the progress.
        QCOMPARE(methodsOf(f.service.requestsTo("/files/v.mp4")),
                 (QList<QByteArray>{"HEAD", "GET"}));
        QVERIFY(std::any_of(shown.begin(), shown.end(), [](double p) { return p > 0 && p < 1; }));
        QCOMPARE(shown.last(), 1.0);
        QVERIFY(!state.downloading());
        QCOMPARE(state.link(), QString());
        QVERIFY(!state.buttonVisible());

        const QStringList lines = capture.lines();
        // The name is logged twice, before and after its repair. The two UTF-8 bytes of "é", C3
        // and A9, first show as two characters, then as the single one they stand for.
        const QStringList expectedLines{"Strato API Response: ok",
                                        "Download Link: " + f.url("/files/v.mp4"),
                                        QString("File Name: Mus\u00c3\u00a9e"),
                                        "Content ID: yc1",
                                        "Thumbnail URL: https://img.example/t.jpg",
                                        "Duration (seconds): 61",
                                        QString("Fixed File Name: Mus\u00e9e"),
                                        "Saving video to formatted path: " + path,
                                        "Total file size: 32.00 MB",
                                        "Download completed: " + path,
                                        "Total bytes received: 32.0 MB"};
        for (const QString& expected : expectedLines)
            QVERIFY2(lines.contains(expected), qPrintable(expected));
        const QStringList speeds = linesStartingWith(lines, "Download speed: ");
        QVERIFY(!speeds.isEmpty());
        const QRegularExpression speedLine("^Download speed: \\d+\\.\\d\\d KB/s$");
        for (const QString& line : speeds)
            QVERIFY2(speedLine.match(line).hasMatch(), qPrintable(line));
        // The text in the view may be in KB/s or MB/s, whereas the log lines matched above are in
        // KB/s only.
        QVERIFY(
            QRegularExpression("^\\d+\\.\\d\\d (KB|MB)/s$").match(state.speedText()).hasMatch());
        // Each sample is the bytes of its periods divided by their count (at least one) and by
        // 1024: the samples add up to at most the file's size in KB, whatever the pace.
        double sampledKilobytes = 0;
        // mid(16) skips the 16 characters of "Download speed: " and the split drops the unit:
        // "Download speed: 512.00 KB/s" counts as 512.
        for (const QString& line : speeds)
            sampledKilobytes += QStringView(line).mid(16).split(u' ').first().toDouble();
        // The file is 32 * 1024 = 32768 KB. Each logged figure is rounded to two decimals, so 0.01
        // is allowed per line: ten lines may add up to 32768.1.
        QVERIFY2(sampledKilobytes <= 32 * 1024 + 0.01 * speeds.size(),
                 qPrintable(QString::number(sampledKilobytes)));
        QVERIFY(sampledKilobytes > 0);

        QTRY_VERIFY_WITH_TIMEOUT(rowAt(path).has_value(), 30000);
        HistoryRecord row = *rowAt(path);
        // Both times are milliseconds since the epoch, so the row must have been stamped no
        // earlier than the start of this download.
        QVERIFY(row.value("last_seen").toLongLong() >= started);
        const QList<std::pair<QString, QString>> expectedValues{
            {"title", QString("Mus\u00e9e")},
            {"safe_title", "Mus_e"},
            {"duration", "61"},
            {"thumbnail", "https://img.example/t.jpg"},
            {"videoId", "abc123"},
            {"content_url", shortLink},
            {"content_id", "yc1"},
            {"original_file_format", "mp4"},
            {"watch_time", "0"}};
        // Compared as text, so "61" and "0" match whether the library hands back a number or a
        // string.
        for (const auto& [key, value] : expectedValues)
            QCOMPARE(row.value(key).toString(), value);
        // A player opened meanwhile leaves (keeping its place) before the new one opens.
        QCOMPARE(f.navigation, (QStringList{"pop", "push"}));
        // value(0) gives a default request when nothing was pushed, so a missing navigation fails
        // the comparison instead of reading past the end of the list.
        QCOMPARE(f.pushed.value(0), (PlayRequest{.title = QString("Mus\u00e9e"),
                                                 .path = path,
                                                 .contentUrl = shortLink,
                                                 .contentId = "yc1",
                                                 .startPosition = 0}));
    }

    void aReplyWithoutLengthKeepsTheBarIndeterminate() {
        ImportFixture& f = *_fixture;
        f.service.setReply("/v1/download",
                           FakeReply::json(200, serviceReply(f.url("/files/v.mp4"), "clip")));
        FakeReply chunked;
        chunked.headers = {{"Content-Type", "video/mp4"}, {"Transfer-Encoding", "chunked"}};
        // Two chunks of 5 and 6 bytes, then the empty chunk that ends the body: "hello" and "
        // world" make the 11 bytes read back below. No header states that total.
        chunked.body = "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n";
        f.service.setReply("/files/v.mp4", chunked);
        YoutubeVideoDownloaderState state;
        StdoutCapture capture;
        const QList<double> shown = downloadLink(state, shortLink);

        QVERIFY(capture.lines().contains("Total file size: Unknown"));
        QCOMPARE(shown.last(), 1.0);
        // With no total there is no fraction to show, so nothing may lie strictly between 0 and 1
        // before the final 1.0.
        QVERIFY(std::none_of(shown.begin(), shown.end(), [](double p) { return p > 0 && p < 1; }));
        QFile saved(f.home.appFolder() + "/clip.mp4");
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("hello world"));
        QTRY_COMPARE(recordedVideos(), 1);
    }

    void aFailedSizeQueryDoesNotStopTheDownload() {
        ImportFixture& f = *_fixture;
        f.service.setReply("/v1/download",
                           FakeReply::json(200, serviceReply(f.url("/files/v.mp4"), "clip")));
        // The queued reply serves the first request, the HEAD that asks for the size. The GET
        // after it receives the reply set on the next line, so only the size query fails.
        f.service.queueReply("/files/v.mp4", FakeReply::json(500, "{}"));
        f.service.setReply("/files/v.mp4", FakeReply::text(200, "video/mp4", "video"));
        YoutubeVideoDownloaderState state;
        StdoutCapture capture;
        downloadLink(state, shortLink);
        QCOMPARE(linesStartingWith(capture.lines(), "Could not retrieve file size: ").size(), 1);
        QCOMPARE(f.appFiles(), QStringList{"clip.mp4"});
        QCOMPARE(f.messages, QStringList());
        QTRY_COMPARE(recordedVideos(), 1);
    }

    void cancellingRemovesThePartialFileAndKeepsTheLink() {
        ImportFixture& f = *_fixture;
        // Large enough, at the paced speed, that the transfer is far from done when the first
        // progress arrives.
        const QString source = sparseFile(f.home.path() + "/source.bin", 512 * mebibyte);
        f.service.setReply("/v1/download",
                           FakeReply::json(200, serviceReply(f.url("/files/v.mp4"), "clip")));
        f.service.setReply("/files/v.mp4", pacedFile(source));
        YoutubeVideoDownloaderState state;
        // Cancels from inside the signal that reports the first progress, when part of the file
        // has already arrived. The downloading() check keeps later signals, including any that the
        // cancellation itself sends, from cancelling again.
        connect(&state, &YoutubeVideoDownloaderState::changed, &state, [&state] {
            if (state.progress() > 0 && state.downloading())
                state.cancelDownload();
        });
        StdoutCapture capture;
        downloadLink(state, shortLink);

        QVERIFY(capture.lines().contains("Download canceled"));
        QTRY_COMPARE(f.messages, QStringList{"Download canceled."});
        QCOMPARE(f.appFiles(), QStringList());
        // Unlike a finished download, a cancelled one leaves the link in the field, so the user
        // can start again without typing it.
        QCOMPARE(state.link(), shortLink);
        QVERIFY(!state.downloading());
        QCOMPARE(state.progress(), 0.0);
        QCOMPARE(f.pushed.size(), 0);
        QCOMPARE(recordedVideos(), 0);
    }

    void cancellingBeforeTheTransferStopsItFromStarting() {
        ImportFixture& f = *_fixture;
        FakeReply slow = FakeReply::json(200, serviceReply(f.url("/files/v.mp4"), "clip"));
        // Holds back the service's answer so that the cancellation, made right after download(),
        // comes before the address of the file is known.
        slow.delayMs = 100;
        f.service.setReply("/v1/download", slow);
        f.service.setReply("/files/v.mp4", FakeReply::text(200, "video/mp4", "video"));
        YoutubeVideoDownloaderState state;
        // downloadLink() cannot be used here, as it returns only after the download has ended. The
        // spy is set up before download() so that no signal is missed.
        QSignalSpy finished(&state, &YoutubeVideoDownloaderState::downloadFinished);
        state.linkEdited(shortLink);
        state.download();
        state.cancelDownload();
        // The view is idle at once, while the request still under way ends later and only then
        // brings downloadFinished.
        QVERIFY(!state.downloading());
        QVERIFY(finished.wait(20000));

        QTRY_COMPARE(f.messages, QStringList{"Download canceled."});
        // Only the transfer is ruled out; a HEAD for the size would not fail the case.
        QVERIFY(!methodsOf(f.service.requestsTo("/files/v.mp4")).contains("GET"));
        QCOMPARE(f.appFiles(), QStringList());
    }

    void failuresTellTheUserAndLeaveTheViewIdle_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<FakeReply>("service");
        QTest::addColumn<QString>("downloadPath");
        QTest::addColumn<FakeReply>("file");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("logged");
        // "URL" is a placeholder. QtTest calls this function before init(), when no fixture exists
        // to give an address, so the test body puts the real one in.
        const FakeReply ok = FakeReply::json(200, serviceReply("URL", "clip"));
        const FakeReply video = FakeReply::text(200, "video/mp4", QByteArray(300000, 'v'));
        FakeReply cutShort = video;
        // The connection closes after 100000 of the 300000 bytes, so the transfer breaks with part
        // of the file already received.
        cutShort.dropAfterBytes = 100000;
        QTest::newRow("no host") << "youtube.com/watch?v=abc" << ok << "/files/v.mp4" << video
                                 << "Invalid YouTube URL."
                                 << "Error extracting video ID: Exception: Invalid YouTube URL";
        QTest::newRow("service 5xx")
            << shortLink << FakeReply::json(503, R"({"message":"down"})") << "/files/v.mp4" << video
            << "Error downloading video."
            << "Error during download process: Exception: Error uploading YouTube video: ";
        QTest::newRow("service html")
            << shortLink << FakeReply::text(200, "text/html", "<html></html>") << "/files/v.mp4"
            << video << "Error downloading video."
            << "Error during download process: ";
        QTest::newRow("file 404") << shortLink << ok << "/files/v.mp4" << FakeReply::json(404, "{}")
                                  << "Error downloading video."
                                  << "Download transfer failed (HTTP client error): ";
        QTest::newRow("connection dropped")
            << shortLink << ok << "/files/v.mp4" << cutShort << "Error downloading video."
            << "Download transfer failed (HTTP client error): ";
        QTest::newRow("relative download URL")
            << shortLink << ok << "files/v.mp4" << video << "Error downloading video."
            << "Download transfer failed (HTTP client error): Exception: Invalid download URL: ";
    }

    void failuresTellTheUserAndLeaveTheViewIdle() {
        QFETCH(QString, typed);
        QFETCH(FakeReply, service);
        QFETCH(QString, downloadPath);
        QFETCH(FakeReply, file);
        QFETCH(QString, message);
        QFETCH(QString, logged);
        ImportFixture& f = *_fixture;
        // A path with a leading slash becomes a full address on the fake service. "files/v.mp4" is
        // passed on as it stands, which gives the download address neither scheme nor host.
        const QString url = downloadPath.startsWith('/') ? f.url(downloadPath) : downloadPath;
        // Changes only the reply bodies that contain the placeholder; the 503 and the HTML replies
        // stay as they are.
        service.body.replace("URL", url.toUtf8());
        f.service.setReply("/v1/download", service);
        f.service.setReply("/files/v.mp4", file);
        YoutubeVideoDownloaderState state;
        StdoutCapture capture;
        downloadLink(state, typed);

        QTRY_COMPARE(f.messages, QStringList{message});
        // The expected text is only the beginning of the line, so the reason that follows it may
        // vary, but the failure must be logged exactly once.
        QCOMPARE(linesStartingWith(capture.lines(), logged).size(), 1);
        QCOMPARE(f.appFiles(), QStringList());
        QCOMPARE(f.pushed.size(), 0);
        QVERIFY(!state.downloading());
        QCOMPARE(state.link(), typed);
        QCOMPARE(recordedVideos(), 0);
    }

    void missingCredentialsStopBeforeTheService() {
        ImportFixture& f = *_fixture;
        // One missing credential is enough: the download has to stop before any request reaches
        // the service.
        PreferencesStore::instance().remove("key");
        YoutubeVideoDownloaderState state;
        downloadLink(state, shortLink);
        QTRY_COMPARE(f.messages, QStringList{"Authentication details missing."});
        QCOMPARE(f.service.requests().size(), 0);
        QVERIFY(!state.downloading());
    }

    void anotherVideoWithTheSameSaveNameGetsAFreeName() {
        ImportFixture& f = *_fixture;
        f.service.setReply("/files/v.mp4", FakeReply::text(200, "video/mp4", "first"));
        f.service.setReply("/files/w.mp4", FakeReply::text(200, "video/mp4", "second"));
        YoutubeVideoDownloaderState state;
        // Sets the service's answer anew for each download, since both name and file differ, and
        // gives the path the player was asked to open. It takes the last push because the fixture
        // collects those of all downloads in the case.
        const auto download = [&](const QString& videoLink, const QString& file,
                                  const QString& name) {
            f.service.setReply("/v1/download",
                               FakeReply::json(200, serviceReply(f.url(file), name)));
            downloadLink(state, videoLink);
            return f.pushed.last().path;
        };
        // Two titles of two characters above U+00FF both sanitise to "__".
        const QString first =
            download("https://youtu.be/one", "/files/v.mp4", QString("\u89c6\u9891"));
        const QString second =
            download("https://youtu.be/two", "/files/w.mp4", QString("\u6587\u4ef6"));
        QCOMPARE(first, f.home.appFolder() + "/__.mp4");
        QCOMPARE(second, f.home.appFolder() + "/__ (2).mp4");
        QTRY_VERIFY_WITH_TIMEOUT(rowAt(second).has_value(), 30000);
        // The first download keeps its own row and video ID even though the second one had the
        // same sanitised name.
        QCOMPARE(rowAt(first)->value("videoId").toString(), QString("one"));

        // The first video again never replaces the earlier download: it takes a free name too.
        QCOMPARE(download("https://youtu.be/one", "/files/v.mp4", QString("\u89c6\u9891")),
                 f.home.appFolder() + "/__ (3).mp4");
        QCOMPARE(f.appFiles(), (QStringList{"__ (2).mp4", "__ (3).mp4", "__.mp4"}));
        // Three rows for two videos: downloading "one" again adds a row for its new file and does
        // not take over the old one.
        QTRY_COMPARE_WITH_TIMEOUT(recordedVideos(), 3, 30000);
    }

    void aFileOutsideTheLibraryKeepsItsName() {
        ImportFixture& f = *_fixture;
        // Written straight to the folder with no library row, so the name can only be found taken
        // by looking at the disk.
        const QString users = ImportFixture::writeFile(f.home.appFolder() + "/clip.mp4", "mine");
        f.service.setReply("/v1/download",
                           FakeReply::json(200, serviceReply(f.url("/files/v.mp4"), "clip")));
        f.service.setReply("/files/v.mp4", FakeReply::text(200, "video/mp4", "video"));
        YoutubeVideoDownloaderState state;
        downloadLink(state, shortLink);
        const QString saved = f.home.appFolder() + "/clip (2).mp4";
        QCOMPARE(f.pushed.value(0).path, saved);
        QFile file(users);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("mine"));
        QTRY_VERIFY_WITH_TIMEOUT(rowAt(saved).has_value(), 30000);
        // The user's own file must not gain a library row from the download beside it.
        QVERIFY(!rowAt(users));
    }

    void aViewDestroyedMidTransferLeavesNothing() {
        ImportFixture& f = *_fixture;
        const QString source = sparseFile(f.home.path() + "/source.bin", 512 * mebibyte);
        f.service.setReply("/v1/download",
                           FakeReply::json(200, serviceReply(f.url("/files/v.mp4"), "clip")));
        f.service.setReply("/files/v.mp4", pacedFile(source));
        auto* state = new YoutubeVideoDownloaderState;
        // Becomes null when the state is destroyed, which is how the case knows that the view is
        // gone.
        QPointer<YoutubeVideoDownloaderState> watched(state);
        // deleteLater() and not delete, because the lambda runs inside a signal of the state: the
        // object must survive until that call has returned. Calling it again on further progress
        // changes nothing.
        connect(state, &YoutubeVideoDownloaderState::changed, state, [state] {
            if (state->progress() > 0)
                state->deleteLater();
        });
        state->linkEdited(shortLink);
        state->download();
        QTRY_VERIFY_WITH_TIMEOUT(!watched, 60000);

        // The transfer ends, its partial file goes, and nothing is shown, recorded or opened.
        QTRY_COMPARE_WITH_TIMEOUT(f.appFiles(), QStringList(), 30000);
        // Lets the event loop run a little longer and then checks again, to catch a file, message,
        // navigation or row that turns up late.
        QTest::qWait(100);
        QCOMPARE(f.appFiles(), QStringList());
        QCOMPARE(f.messages, QStringList());
        QCOMPARE(f.pushed.size(), 0);
        QCOMPARE(recordedVideos(), 0);
    }

private:
    // Null between cleanup() and the next init(), and so also while the _data functions run.
    std::unique_ptr<ImportFixture> _fixture;
};

QTEST_MAIN(TestYoutubeDownloader)
#include "test_youtube_downloader.moc"
