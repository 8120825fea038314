/*
 * Runs media import end to end and checks what it leaves behind: files in the application folder,
 * history rows, messages, waiting titles, player navigation and printed lines. Most cases hand a
 * path to importPicked, which stands in for the file dialog, while audio cases also script the
 * fixture's HTTP service with replies. A fresh ImportFixture is built before a case and dropped
 * after it, but the singletons behind it live on, so cases must not leave state in them. Rows and
 * messages may arrive after the import task has ended, which is why many checks poll.
 */
#include "ImportCopy.h"
#include "ImportFixture.h"
#include "MediaImport.h"
#include "VideoHelper.h"
#include "player/MediaClips.h"
#include "player/PlayerTestSupport.h"
#include "support/StdoutCapture.h"
#include "support/TaskRunner.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>
#include <csignal>
#include <qcoro/qcorotimer.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The provider answers with the given path instead of opening a dialog, and nullopt plays a
// cancelled one. The helper is a local that stays alive until awaitTask returns, so the import
// never outlives the object it runs on.
void importPicked(std::optional<QString> path) {
    VideoHelper helper([path]() -> QCoro::Task<std::optional<QString>> { co_return path; });
    awaitTask(helper.pickAndSaveMedia(false));
}

// Gives nullopt while the path has no row. Callers that dereference the result first wait for
// has_value() or know that the row was inserted earlier.
std::optional<HistoryRecord> rowAt(const QString& path) {
    return awaitTask(VideoHistoryDatabaseHelper::instance().getVideoByPath(path));
}

QList<HistoryRecord> allRows() {
    return awaitTask(VideoHistoryDatabaseHelper::instance().getVideoHistory());
}

// Keeps the order of the printed lines. An empty prefix matches every line, so table rows without
// an expected log text must skip this check.
QStringList linesStartingWith(const QStringList& lines, const QString& prefix) {
    QStringList found;
    for (const QString& line : lines) {
        if (line.startsWith(prefix))
            found << line;
    }
    return found;
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The service's answer to a conversion, with a file name that tries to leave the folder.
QByteArray conversionReply(const QString& downloadUrl, const QString& thumbnailUrl) {
    // Both addresses go in through one arg() call, so a percent sequence inside the first address
    // is not taken for the second placeholder. The file name has a folder part and no extension,
    // and the duration has a fraction: cases expect "song.mp4" inside the application folder and
    // 95 seconds.
    return QStringLiteral(R"({"message":"Conversion Successful","presigned_download_url":"%1",)"
                          R"("thumbnail_url":"%2","file_name":"../evil/song","content_id":"c-77",)"
                          R"("content_duration_seconds":95.5,"content_source":"upload"})")
        .arg(downloadUrl, thumbnailUrl)
        .toUtf8();
}

} // namespace

class TestMediaImport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        Timing::setScale(1000);
        registerHeadlessBackend();
    }

    void init() {
        // Messages of the previous case are all shown before this one starts listening.
        QTRY_VERIFY(!SnackBarHelper::instance().showing());
        // Must come after the wait above, or a late message of the previous case could be
        // collected by this fixture.
        _fixture = std::make_unique<ImportFixture>();
    }

    // Drops the fixture as soon as the case ends, failed or not. If this were left to the
    // assignment in init(), the new fixture would be built while the old one still existed.
    void cleanup() { _fixture.reset(); }

    // The full path of a local video. The picked name has a space and an upper-case extension, so
    // it shows that the copy keeps the name as it is while the recorded format becomes lower case.
    void videoIsCopiedMeasuredThumbnailedRecordedAndPlayed() {
        ImportFixture& f = *_fixture;
        const QString picked = f.home.path() + "/Camera/Holiday CLIP.MKV";
        ImportFixture::writeFile(picked, contentOf(_clips.clip(2)));

        StdoutCapture capture;
        importPicked(picked);

        const QString copy = f.home.appFolder() + "/Holiday CLIP.MKV";
        QCOMPARE(contentOf(copy), contentOf(picked));
        QCOMPARE(f.waitingTitles, QStringList{"Preparing video..."});
        QVERIFY(!WaitingDialog::instance().isOpen());
        QCOMPARE(f.messages, QStringList());

        // The thumbnail name contains digits that can't be known beforehand, so the path is cut
        // out of the printed line and used in the later checks.
        const QStringList generated = linesStartingWith(capture.lines(), "Thumbnail generated at ");
        QCOMPARE(generated.size(), 1);
        const QString thumbnail =
            generated[0].mid(QStringLiteral("Thumbnail generated at ").size());
        // The folder is escaped because a path may hold characters with a meaning in a pattern,
        // such as dots. Anchoring makes the whole path match, so a thumbnail in a subfolder or
        // with a suffix would fail.
        QVERIFY(QRegularExpression(QRegularExpression::anchoredPattern(
                                       QRegularExpression::escape(f.home.appFolder()) +
                                       "/thumbnail_\\d{13}\\.jpg"))
                    .match(thumbnail)
                    .hasMatch());
        QCOMPARE(QImage(thumbnail).size(), QSize(160, 120));

        // Compared as one complete line, field order included. The title is the file name without
        // its extension, and there is no content_id field, unlike in the audio case.
        QCOMPARE(linesStartingWith(capture.lines(), "Media data to be saved: "),
                 QStringList{"Media data to be saved: {title: Holiday CLIP, duration: 2, path: " +
                             copy + ", thumbnail: " + thumbnail +
                             ", isVideo: 1, original_file_format: .mkv, original_file_name: "
                             "Holiday CLIP.MKV}"});
        // The row can be written after importPicked has returned. The next line dereferences the
        // optional, so it must not run before this wait succeeds.
        QTRY_VERIFY_WITH_TIMEOUT(rowAt(copy).has_value(), 30000);
        const HistoryRecord row = *rowAt(copy);
        QCOMPARE(row.value("duration").toInt(), 2);
        QCOMPARE(row.value("thumbnail").toString(), thumbnail);
        QCOMPARE(row.value("original_file_format").toString(), QString(".mkv"));
        QVERIFY(!row.value("content_id").isValid());

        QCOMPARE(f.pushed.size(), 1);
        // An open player leaves (keeping its place) before the new one opens.
        QCOMPARE(f.navigation, (QStringList{"pop", "push"}));
        // A video that never went through the service gets a "local/" address built from its path
        // and no content id. Converted audio gets "server/" followed by its id.
        QCOMPARE(f.pushed[0], (PlayRequest{.title = "Holiday CLIP",
                                           .path = copy,
                                           .contentUrl = "local/" + copy,
                                           .contentId = std::nullopt,
                                           .startPosition = 0}));
    }

    // Two clips of different length make the rows distinguishable: "clip.mp4" lasts 2 seconds and
    // "clip (2).mp4" lasts 3, so a mixed-up row shows in its duration.
    void aDifferentFileOfTheSameNameGetsAFreeName() {
        ImportFixture& f = *_fixture;
        const QString first = f.home.path() + "/a/clip.mp4";
        const QString second = f.home.path() + "/b/clip.mp4";
        ImportFixture::writeFile(first, contentOf(_clips.clip(2)));
        ImportFixture::writeFile(second, contentOf(_clips.clip(3)));

        importPicked(first);
        importPicked(second);
        const QString reused = f.home.appFolder() + "/clip.mp4";
        const QString renamed = f.home.appFolder() + "/clip (2).mp4";
        QCOMPARE(contentOf(reused), contentOf(first));
        QCOMPARE(contentOf(renamed), contentOf(second));
        QTRY_VERIFY_WITH_TIMEOUT(rowAt(renamed).has_value(), 30000);
        QCOMPARE(rowAt(renamed)->value("duration").toInt(), 3);

        // The same file again reuses its copy; its row is replaced, watch time back to 0.
        awaitTask(VideoHistoryDatabaseHelper::instance().updateVideoWatchTime(reused, 1));
        importPicked(first);
        // Index 2 is the third import of this case. value() gives a default request when there are
        // fewer, so a missing push fails the comparison instead of reading past the list.
        QCOMPARE(f.pushed.value(2).path, reused);
        // A row for this path exists already, so has_value() would prove nothing. Waiting for the
        // watch time to fall from 1 to 0 shows that the row was replaced.
        QTRY_COMPARE_WITH_TIMEOUT(rowAt(reused)->value("watch_time").toInt(), 0, 30000);
        // The filter leaves the thumbnails out. Two videos after three imports means that the
        // repeated file made no "clip (3).mp4".
        QCOMPARE(f.appFiles().filter(".mp4"), (QStringList{"clip (2).mp4", "clip.mp4"}));
    }

    // Imports one file twice. The copy is reused, but a new thumbnail is made, so the first one
    // would stay behind as an orphan if replacing the row did not also delete it.
    void reimportingAVideoRemovesTheThumbnailItsRowNoLongerUses() {
        ImportFixture& f = *_fixture;
        const QString picked = f.home.path() + "/a/clip.mp4";
        ImportFixture::writeFile(picked, contentOf(_clips.clip(2)));
        const QString copy = f.home.appFolder() + "/clip.mp4";
        importPicked(picked);
        QTRY_VERIFY_WITH_TIMEOUT(rowAt(copy).has_value(), 30000);
        const QString first = rowAt(copy)->value("thumbnail").toString();
        QVERIFY(QFile::exists(first));

        importPicked(picked);
        // Polls for a changed thumbnail, since the row of the first import satisfies has_value()
        // from the start.
        QTRY_VERIFY_WITH_TIMEOUT(rowAt(copy)->value("thumbnail").toString() != first, 30000);
        const QString second = rowAt(copy)->value("thumbnail").toString();
        QVERIFY(QFile::exists(second));
        // Polled separately because the old picture may be deleted some time after the row
        // changes. The exact listing below then allows one copy and one thumbnail.
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(first), 30000);
        QCOMPARE(f.appFiles(), (QStringList{"clip.mp4", QFileInfo(second).fileName()}));
    }

    void notRegularFilesAreRefusedBeforeAnyStep_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("folder") << "folder";
    }

    void notRegularFilesAreRefusedBeforeAnyStep() {
        QFETCH(QString, kind);
        ImportFixture& f = *_fixture;
        const QString picked = f.home.path() + "/picked.mp4";
        // Opening a pipe for reading normally blocks until a writer appears, so an import that
        // tried to open it before checking its type could hang here.
        if (kind == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(picked).constData(), 0600), 0);
        else
            QVERIFY(QDir().mkpath(picked));

        StdoutCapture capture;
        importPicked(picked);
        QTRY_COMPARE(f.messages, QStringList{"Only regular files can be imported."});
        QCOMPARE(linesStartingWith(capture.lines(), "Not a regular file: " + picked).size(), 1);
        // No waiting title was ever shown, so the refusal came before the preparing step and not
        // from a copy that failed.
        QCOMPARE(f.waitingTitles, QStringList());
        QCOMPARE(f.pushed.size(), 0);
        // Either outcome is fine: the application folder was never created, or it exists and is
        // empty.
        QVERIFY(!QFileInfo(f.home.appFolder()).isDir() || f.appFiles().isEmpty());
    }

    // The file system refuses the copy part-way (a file size limit stands for a full disk).
    void anInterruptedCopyLeavesNothingBehind() {
        // Calls ImportCopy directly, without the dialog or the player. The source is 3 MiB and the
        // limit 1 MiB, so writing fails after about a third, when a partial file already exists.
        ImportFixture& f = *_fixture;
        QVERIFY(QDir().mkpath(f.home.appFolder()));
        QByteArray content(3 * 1024 * 1024, Qt::Uninitialized);
        for (qsizetype i = 0; i < content.size(); ++i)
            content[i] = char(i * 7 % 251);
        // The source has to be written before the limit is lowered, because the limit applies to
        // the whole process and would cut this file short too.
        const QString picked = ImportFixture::writeFile(f.home.path() + "/big.mp4", content);

        // By default SIGXFSZ ends the process. With the signal ignored, the write past the limit
        // fails with an error that the copy can report.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        // Only the soft limit is lowered. Lowering the hard limit as well would keep an
        // unprivileged process from raising it again afterwards.
        rlimit limited = previous;
        limited.rlim_cur = 1024 * 1024;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        bool failed = false;
        try {
            ImportCopy::into(picked, f.home.appFolder());
        } catch (const AppError&) {
            failed = true;
        }
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);

        // Checked only now because a failing QVERIFY returns from the case at once, which would
        // skip restoring the limit and the handler and so disturb the cases that follow.
        QVERIFY(failed);
        QCOMPARE(f.appFiles(), QStringList());
    }

    void aSecondPressBeforeTheDialogImportsNothingMore() {
        ImportFixture& f = *_fixture;
        int picks = 0;
        // The provider counts its calls and stays suspended for 50 ms, so the second press arrives
        // while the first pick is still pending.
        MediaImport::instance().setPathProvider([&picks]() -> QCoro::Task<std::optional<QString>> {
            ++picks;
            co_await QCoro::sleepFor(std::chrono::milliseconds(50));
            co_return std::nullopt;
        });
        // Connected before the first press, so that the end of the import can't be missed.
        QSignalSpy finished(&MediaImport::instance(), &MediaImport::importFinished);
        MediaImport::instance().pickAndSaveMedia(false);
        MediaImport::instance().pickAndSaveMedia(false);
        QVERIFY(finished.wait(10000));
        // Longer than the provider's 50 ms, which gives a wrongly started second import time to
        // show up in the count or in the messages.
        QTest::qWait(200);
        QCOMPARE(picks, 1);
        QCOMPARE(f.messages, QStringList{"No media selected."});

        // Once that import ended, a press imports again.
        MediaImport::instance().pickAndSaveMedia(false);
        // The spy keeps its earlier signal, so this import brings the size from 1 to 2.
        QTRY_COMPARE(finished.size(), 2);
        QCOMPARE(picks, 2);
        // The provider refers to the local counter, and the MediaImport instance outlives this
        // case, so it must not keep that lambda.
        MediaImport::instance().setPathProvider({});
    }

    void moreVideoFormatsAreImported_data() {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QStringList>("encoding");
        // Needed for the 3gp row: ffmpeg's default video codec there is H.263, which takes only a
        // few fixed picture sizes, and 160x120 is not one of them.
        const QStringList h264{"-c:v",     "libx264", "-preset", "ultrafast",
                               "-pix_fmt", "yuv420p", "-c:a",    "aac"};
        QTest::newRow("webm") << "webm" << QStringList{};
        QTest::newRow("mov") << "mov" << QStringList{};
        // Names the container explicitly, so that ffmpeg doesn't choose one from the extension.
        QTest::newRow("m4v") << "m4v" << QStringList{"-f", "mp4"};
        QTest::newRow("ts") << "ts" << QStringList{};
        QTest::newRow("m2ts") << "m2ts" << QStringList{};
        QTest::newRow("wmv") << "wmv" << QStringList{};
        QTest::newRow("flv") << "flv" << QStringList{};
        QTest::newRow("3gp") << "3gp" << h264;
    }
    // Generates a one-second clip per format and imports it. The extension is upper-cased on disk,
    // so "webm" gives "clip.WEBM" for the file and its copy, while the recorded format is expected
    // as ".webm".
    void moreVideoFormatsAreImported() {
        QFETCH(QString, extension);
        QFETCH(QStringList, encoding);
        ImportFixture& f = *_fixture;
        const QString picked = f.home.path() + "/In/clip." + extension.toUpper();
        QVERIFY(QDir().mkpath(f.home.path() + "/In"));
        QProcess ffmpeg;
        // ffmpeg applies options to the next file named, so the encoding options have to stand
        // after both inputs and directly before the output path.
        ffmpeg.start("ffmpeg", QStringList{"-v", "error", "-y", "-f", "lavfi", "-i",
                                           "testsrc=size=160x120:rate=25:duration=1", "-f", "lavfi",
                                           "-i", "sine=frequency=440:duration=1", "-shortest"} +
                                   encoding + QStringList{picked});
        QVERIFY(ffmpeg.waitForFinished(120000));
        // Shows ffmpeg's own error text on failure, which tells an encoder missing on this machine
        // from a failing import.
        QVERIFY2(ffmpeg.exitCode() == 0, ffmpeg.readAllStandardError().constData());

        importPicked(picked);
        const QString copy = f.home.appFolder() + "/clip." + extension.toUpper();
        QTRY_VERIFY_WITH_TIMEOUT(rowAt(copy).has_value(), 30000);
        QCOMPARE(f.messages, QStringList());
        QCOMPARE(rowAt(copy)->value("duration").toInt(), 1);
        QCOMPARE(rowAt(copy)->value("original_file_format").toString(), "." + extension);
        QCOMPARE(f.pushed.size(), 1);
        QCOMPARE(f.pushed[0].path, copy);
    }

    void videoWithoutFfmpegIsRecordedWithoutThumbnail() {
        ImportFixture& f = *_fixture;
        const QByteArray path = qgetenv("PATH");
        // PATH now names only the fixture's home folder, so ffmpeg can't be found through it. The
        // variable belongs to the whole process and is put back right after the import, before a
        // check can leave the case.
        qputenv("PATH", f.home.path().toUtf8());
        StdoutCapture capture;
        importPicked(_clips.clip(2));
        qputenv("PATH", path);

        const QString copy = f.home.appFolder() + "/" + QFileInfo(_clips.clip(2)).fileName();
        QCOMPARE(linesStartingWith(capture.lines(), "Error generating thumbnail: ").size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(rowAt(copy).has_value(), 30000);
        // The column holds an empty string. A missing thumbnail is only logged: the user gets no
        // message, and the player still opens.
        QCOMPARE(rowAt(copy)->value("thumbnail").toString(), QString(""));
        QCOMPARE(f.messages, QStringList());
        QCOMPARE(f.pushed.size(), 1);
    }

    // The first column selects the setup: empty means a cancelled dialog, "clip" a valid video
    // with the application folder blocked, "notes.mp4" a text file with a video's name, and other
    // values a file name below the home folder. An empty last column means that no log line is
    // checked.
    void failuresTellTheUserAndRecordNothing_data() {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("logged");
        QTest::newRow("cancelled") << ""
                                   << "No media selected."
                                   << "";
        QTest::newRow("unsupported") << "notes.txt"
                                     << "Unsupported media format selected."
                                     << "";
        QTest::newRow("vanished") << "gone.mp4"
                                  << "An error occurred while processing the video."
                                  << "Error during video processing: ";
        QTest::newRow("not a video") << "notes.mp4"
                                     << "An error occurred while processing the video."
                                     << "Error during video processing: ";
        QTest::newRow("application folder unusable")
            << "clip"
            << "An error occurred while processing the video."
            << "Error during video processing: Exception: Failed to create or access Korvane "
               "directory";
        QTest::newRow("audio without credentials") << "song.mp3"
                                                   << "User credentials not found."
                                                   << "";
    }

    void failuresTellTheUserAndRecordNothing() {
        QFETCH(QString, picked);
        QFETCH(QString, message);
        QFETCH(QString, logged);
        ImportFixture& f = *_fixture;
        std::optional<QString> path;
        if (picked == "clip") {
            path = _clips.clip(2);
            // The application folder's place is taken by a file.
            ImportFixture::writeFile(f.home.appFolder(), "not a folder");
        } else if (picked == "notes.mp4") {
            path = _clips.textFileNamedMp4();
        } else if (!picked.isEmpty()) {
            path = f.home.path() + "/" + picked;
            // "gone.mp4" is passed on without being created, which plays a file that vanished
            // between picking and importing.
            if (picked != "gone.mp4")
                ImportFixture::writeFile(*path, "some bytes");
        }

        StdoutCapture capture;
        importPicked(path);
        // The whole list is compared, so a second message for the same failure would fail the case
        // too.
        QTRY_COMPARE(f.messages, QStringList{message});
        if (!logged.isEmpty())
            QCOMPARE(linesStartingWith(capture.lines(), logged).size(), 1);
        QVERIFY(!WaitingDialog::instance().isOpen());
        QCOMPARE(f.pushed.size(), 0);
        // With "clip" the folder's place is held by a plain file, so the first half is true and
        // appFiles() isn't called.
        QVERIFY(!QFileInfo(f.home.appFolder()).isDir() || f.appFiles().isEmpty());
        if (picked != "clip")
            QCOMPARE(allRows().size(), 0);
    }

    // The full path of an audio file: upload to the conversion address, download of the video and
    // of its picture, then the row and the player. Title, format and original name come from the
    // picked "Talk.FLAC", while the stored files are named after the service's "song".
    void audioIsConvertedDownloadedRecordedAndPlayed() {
        ImportFixture& f = *_fixture;
        ImportFixture::storeCredentials();
        const QString audio = ImportFixture::writeFile(f.home.path() + "/Talk.FLAC", "flac bytes");
        f.service.setReply("/v1/convert",
                           FakeReply::json(200, conversionReply(f.url("/files/converted.bin"),
                                                                f.url("/thumbs/cover.jpg"))));
        f.service.setReply("/files/converted.bin", FakeReply::file(_clips.clip(2), "video/mp4"));
        f.service.setReply("/thumbs/cover.jpg",
                           FakeReply::text(200, "image/jpeg", QByteArray(5000, 'j')));

        StdoutCapture capture;
        importPicked(audio);

        // The reply's "../evil/song" loses its folder part and gains ".mp4". The "converted.bin"
        // of the download address plays no part in the name.
        const QString video = f.home.appFolder() + "/song.mp4";
        // The picture is named after its media, not after the address it came from.
        const QString cover = f.home.appFolder() + "/song.jpg";
        QCOMPARE(contentOf(video), contentOf(_clips.clip(2)));
        QCOMPARE(contentOf(cover), QByteArray(5000, 'j'));
        // An exact listing, so a temporary download left in the folder would show here.
        QCOMPARE(f.appFiles(), (QStringList{"song.jpg", "song.mp4"}));
        QCOMPARE(f.waitingTitles, (QStringList{"Preparing audio...", "Almost done..."}));
        QVERIFY(!WaitingDialog::instance().isOpen());
        QCOMPARE(f.messages, QStringList());
        QCOMPARE(f.service.requestsTo("/v1/convert").value(0).part("file")->body,
                 QByteArray("flac bytes"));

        const QStringList lines = capture.lines();
        QVERIFY(lines.contains(
            "Platform is Windows. Performing server-side audio to video conversion."));
        QVERIFY(lines.contains("Conversion response: {message: Conversion Successful, "
                               "presigned_download_url: " +
                               f.url("/files/converted.bin") +
                               ", thumbnail_url: " + f.url("/thumbs/cover.jpg") +
                               ", file_name: ../evil/song, content_id: c-77, "
                               "content_duration_seconds: 95.5, content_source: upload}"));
        // The name printed here still has its folder part and already ends in ".mp4", so the
        // folder part is dropped after this line, when the target path is formed.
        QVERIFY(lines.contains(
            "Received content_id: c-77, download_url: " + f.url("/files/converted.bin") +
            ", thumbnail_url: " + f.url("/thumbs/cover.jpg") + ", file_name: ../evil/song.mp4"));
        QVERIFY(lines.contains("Video downloaded successfully to " + video));
        QVERIFY(lines.contains("Image downloaded successfully to " + cover));
        // The service's 95.5 seconds are recorded as 95, and the content id is added as the last
        // field.
        QVERIFY(lines.contains("Media data to be saved: {title: Talk, duration: 95, path: " +
                               video + ", thumbnail: " + cover +
                               ", isVideo: 1, original_file_format: .flac, original_file_name: "
                               "Talk.FLAC, content_id: c-77}"));

        QTRY_VERIFY_WITH_TIMEOUT(rowAt(video).has_value(), 30000);
        QCOMPARE(rowAt(video)->value("content_id").toString(), QString("c-77"));
        QCOMPARE(f.pushed.value(0), (PlayRequest{.title = "Talk",
                                                 .path = video,
                                                 .contentUrl = "server/c-77",
                                                 .contentId = "c-77",
                                                 .startPosition = 0}));
    }

    // The service names the converted file after the picked one, so it may name a file of another
    // entry; its thumbnail address may end in any name, the library database's included.
    void convertedAudioNeverReplacesAnotherFile() {
        ImportFixture& f = *_fixture;
        ImportFixture::storeCredentials();
        auto& database = VideoHistoryDatabaseHelper::instance();
        // An entry that is already in the library under the name the service will propose. Its
        // watch time of 50 and hash "h-1" are markers that a replaced row would lose.
        const QString mine = ImportFixture::writeFile(f.home.appFolder() + "/song.mp4", "mine");
        awaitTask(database.insertVideo(
            HistoryRecord{{"title", "song"}, {"path", mine}, {"thumbnail", ""}, {"isVideo", 1}}));
        awaitTask(database.updateVideoWatchTime(mine, 50));
        awaitTask(database.updateFileHash(mine, "h-1"));
        f.service.setReply("/v1/convert",
                           FakeReply::json(200, conversionReply(f.url("/files/converted.bin"),
                                                                f.url("/t/video_history.db"))));
        f.service.setReply("/files/converted.bin", FakeReply::text(200, "video/mp4", "converted"));
        f.service.setReply("/t/video_history.db",
                           FakeReply::text(200, "image/jpeg", QByteArray(5000, 'j')));

        // Two files of one name from two folders.
        const QString firstAudio = ImportFixture::writeFile(f.home.path() + "/a/track.mp3", "a");
        const QString secondAudio = ImportFixture::writeFile(f.home.path() + "/b/track.mp3", "b");
        // Both replies propose "song". The first import finds song.mp4 taken and uses "song (2)",
        // and the second finds both taken and uses "song (3)". Each picture gets the number of its
        // video.
        importPicked(firstAudio);
        importPicked(secondAudio);

        const QString first = f.home.appFolder() + "/song (2).mp4";
        const QString second = f.home.appFolder() + "/song (3).mp4";
        QCOMPARE(f.pushed.value(0).path, first);
        QCOMPARE(f.pushed.value(1).path, second);
        QCOMPARE(contentOf(mine), QByteArray("mine"));
        QCOMPARE(contentOf(first), QByteArray("converted"));
        QCOMPARE(f.appFiles(), (QStringList{"song (2).jpg", "song (2).mp4", "song (3).jpg",
                                            "song (3).mp4", "song.mp4"}));
        // The second row is the last to be awaited before the rows of both imports and the
        // untouched entry are read.
        QTRY_VERIFY_WITH_TIMEOUT(rowAt(second).has_value(), 30000);
        QCOMPARE(rowAt(first)->value("thumbnail").toString(), f.home.appFolder() + "/song (2).jpg");
        QCOMPARE(rowAt(second)->value("thumbnail").toString(),
                 f.home.appFolder() + "/song (3).jpg");
        const HistoryRecord kept = *rowAt(mine);
        QCOMPARE(kept.value("watch_time").toInt(), 50);
        QCOMPARE(kept.value("file_hash").toString(), QString("h-1"));
        // The database is still the library's.
        QCOMPARE(allRows().size(), 3);
    }

    // A row whose file went missing still owns its name.
    void aNameHeldByALibraryRowIsNotTaken() {
        // Sets up a row with a watch time of 30 but no file, so a check of the disk alone would
        // find "clip.mp4" free. The import is expected to consult the rows too and to choose "clip
        // (2).mp4", because taking the name would overwrite the other entry's row.
        ImportFixture& f = *_fixture;
        const QString missing = f.home.appFolder() + "/clip.mp4";
        QVERIFY(QDir().mkpath(f.home.appFolder()));
        awaitTask(VideoHistoryDatabaseHelper::instance().insertVideo(
            HistoryRecord{{"title", "clip"}, {"path", missing}, {"isVideo", 1}}));
        awaitTask(VideoHistoryDatabaseHelper::instance().updateVideoWatchTime(missing, 30));
        const QString picked = f.home.path() + "/clip.mp4";
        ImportFixture::writeFile(picked, contentOf(_clips.clip(2)));
        importPicked(picked);
        const QString renamed = f.home.appFolder() + "/clip (2).mp4";
        QCOMPARE(f.pushed.value(0).path, renamed);
        // Nothing was written at the path that the old row points to.
        QVERIFY(!QFile::exists(missing));
        QTRY_VERIFY_WITH_TIMEOUT(rowAt(renamed).has_value(), 30000);
        QCOMPARE(rowAt(missing)->value("watch_time").toInt(), 30);
    }

    void audioWithoutThumbnailIsRecordedWithoutOne() {
        ImportFixture& f = *_fixture;
        ImportFixture::storeCredentials();
        const QString audio = ImportFixture::writeFile(f.home.path() + "/a.mp3", "mp3");
        f.service.setReply("/v1/convert",
                           FakeReply::json(200, conversionReply(f.url("/files/v.mp4"), "")));
        f.service.setReply("/files/v.mp4", FakeReply::text(200, "video/mp4", "video"));
        importPicked(audio);
        const QString video = f.home.appFolder() + "/song.mp4";
        QTRY_VERIFY_WITH_TIMEOUT(rowAt(video).has_value(), 30000);
        QCOMPARE(rowAt(video)->value("thumbnail").toString(), QString(""));
        // One request for the conversion and one for the video. An empty thumbnail address must
        // not lead to a third.
        QCOMPARE(f.service.requests().size(), 2);
    }

    void audioFailuresTellTheUserAndLeaveNoFile_data() {
        QTest::addColumn<FakeReply>("conversion");
        QTest::addColumn<QString>("downloadPath");
        QTest::addColumn<FakeReply>("download");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("logged");
        const FakeReply video = FakeReply::text(200, "video/mp4", QByteArray(200000, 'v'));
        // Copied from the 200000-byte reply but cut off after 70000 bytes, so the download fails
        // with part of the video already received.
        FakeReply cutShort = video;
        cutShort.dropAfterBytes = 70000;
        // "URL" is a placeholder. Data functions run before init(), when there is no fixture to
        // ask for the service's address, so the test body fills it in.
        const QByteArray good = R"({"message":"successful","presigned_download_url":"URL",)"
                                R"("file_name":"x","content_id":"c"})";
        // The status is 200, so only the message text tells of the failure, and that text is shown
        // to the user unchanged.
        QTest::newRow("message without success")
            << FakeReply::json(200, R"({"message":"Quota exceeded"})") << "/files/v" << video
            << "Quota exceeded"
            << "Conversion response: {message: Quota exceeded";
        QTest::newRow("5xx") << FakeReply::json(500, R"({"message":"boom"})") << "/files/v" << video
                             << "An error occurred during conversion."
                             << "Error during server-side conversion: Exception: Error "
                                "converting audio to video: ";
        QTest::newRow("html") << FakeReply::text(200, "text/html", "<html>busy</html>")
                              << "/files/v" << video << "An error occurred during conversion."
                              << "Error during server-side conversion: ";
        QTest::newRow("download 404")
            << FakeReply::json(200, good) << "/files/v" << FakeReply::json(404, "{}")
            << "Failed to download converted video."
            << "Failed to download video. Status Code: 404";
        QTest::newRow("connection dropped") << FakeReply::json(200, good) << "/files/v" << cutShort
                                            << "Failed to download converted video."
                                            << "Error downloading video: ";
        QTest::newRow("relative download URL") << FakeReply::json(200, good) << "files/v" << video
                                               << "Failed to download converted video."
                                               << "Invalid download URL: files/v";
        // Only the log and the user message differ from a download: the address is rejected as it
        // stands, and no local file ends up in the application folder.
        QTest::newRow("local file URL") << FakeReply::json(200, good) << "file:///etc/hostname"
                                        << video << "Failed to download converted video."
                                        << "Invalid download URL: file:///etc/hostname";
        // The rejected address is printed with the value of its key parameter replaced, so "K-1"
        // must not appear in that line.
        QTest::newRow("invalid URL echoing the key")
            << FakeReply::json(200, good) << "files/v?key=K-1" << video
            << "Failed to download converted video."
            << "Invalid download URL: files/v?key=<redacted>";
    }

    void audioFailuresTellTheUserAndLeaveNoFile() {
        QFETCH(FakeReply, conversion);
        QFETCH(QString, downloadPath);
        QFETCH(FakeReply, download);
        QFETCH(QString, message);
        QFETCH(QString, logged);
        ImportFixture& f = *_fixture;
        ImportFixture::storeCredentials();
        // A leading slash marks a path on the fixture's service, which gets the full address.
        // Other values go into the reply as written, so "files/v" stays relative.
        const QString url = downloadPath.startsWith('/') ? f.url(downloadPath) : downloadPath;
        // Has no effect on replies without the placeholder, such as the 500 and the HTML one.
        conversion.body.replace("URL", url.toUtf8());
        f.service.setReply("/v1/convert", conversion);
        f.service.setReply("/files/v", download);
        const QString audio = ImportFixture::writeFile(f.home.path() + "/a.wav", "wav");

        StdoutCapture capture;
        importPicked(audio);
        QTRY_COMPARE(f.messages, QStringList{message});
        QCOMPARE(linesStartingWith(capture.lines(), logged).size(), 1);
        QVERIFY(!WaitingDialog::instance().isOpen());
        QCOMPARE(f.pushed.size(), 0);
        // Covers the dropped connection too: the bytes received before the break must not remain
        // as a file.
        QCOMPARE(f.appFiles(), QStringList());
        QCOMPARE(allRows().size(), 0);
    }

private:
    // Belongs to the test object and not to the fixture, so the sample clips are shared by the
    // cases and survive each cleanup().
    MediaClips _clips;
    std::unique_ptr<ImportFixture> _fixture;
};

QTEST_MAIN(TestMediaImport)
#include "test_media_import.moc"
