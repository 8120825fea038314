/*
 * Checks saving captions to SRT or WebVTT and opening the Captions folder, against one player
 * state shared by the tests. initTestCase() registers a three-second clip, waits for its hash and
 * stores two English cues under it. Tests run in declaration order and build on each other: the
 * first needs a caption job with no language, the save test then chooses English, and the failure
 * test relies on that choice still standing. Results arrive through signals, so signal spies are
 * set up before each action and the tests then wait on the event loop.
 */
#include "CaptionExport.h"
#include "CaptionStorage.h"
#include "PreferencesStore.h"
#include "SubtitleFileReader.h"
#include "VideoHistoryDatabaseHelper.h"
#include "VideoPlayerScreenState.h"
#include "player/MediaClips.h"
#include "support/TaskRunner.h"
#include "support/TempHome.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

// Saving the captions on screen and opening the Captions folder, from a player screen state whose
// English captions were stored earlier.
class TestCaptionExport : public QObject {
    Q_OBJECT

    std::unique_ptr<TempHome> _home;
    MediaClips _clips;
    std::unique_ptr<VideoPlayerScreenState> _state;
    QList<QUrl> _opened;

    // The ampersand, the line break and the mixed scripts must all survive a round trip; WebVTT,
    // for one, has to write & as an escape.
    const QList<GeneratedCaption> _cues{
        {"00:00:01,000", "00:00:02,500", "Héllo & welcome"},
        {"00:00:03,000", "00:00:04,000", "Two lines\n你好，مرحبا"},
    };

    QString outFolder() const { return _home->path() + "/out"; }

public slots:
    // The desktop's file manager, as QDesktopServices reaches it.
    void openLocal(const QUrl& url) { _opened << url; }

private slots:
    void initTestCase() {
        _home = std::make_unique<TempHome>();
        QVERIFY(QDir().mkpath(outFolder()));
        const QString path = _clips.clip(3);
        awaitTask(VideoHistoryDatabaseHelper::instance().insertVideo(HistoryRecord{
            {"title", "Sine clip"}, {"duration", 3}, {"path", path}, {"isVideo", 1}}));
        _state = std::make_unique<VideoPlayerScreenState>();
        _state->setRequest(PlayRequest{.title = QStringLiteral("Sine clip"),
                                       .path = path,
                                       .contentUrl = QStringLiteral("local/") + path,
                                       .contentId = QStringLiteral("c-1"),
                                       .startPosition = 0});
        _state->identifyMedia();
        // The hash is worked out asynchronously, and the captions are stored under it, so storing
        // before it is there would file them under an empty key.
        QTRY_VERIFY_WITH_TIMEOUT(!_state->fileHash().isEmpty(), 10000);
        awaitTask(CaptionStorage::storeCaptions(_cues, _state->fileHash(), "Sine clip", "English"));
        // Qt calls the handler by name through the meta-object, so openLocal() must stay a slot
        // taking one QUrl.
        QDesktopServices::setUrlHandler("file", this, "openLocal");
    }

    // QDesktopServices keeps a pointer to this object, so the handler is taken back before the
    // object goes.
    void cleanupTestCase() {
        QDesktopServices::unsetUrlHandler("file");
        _state.reset();
    }

    // Must stay ahead of savesTheCaptionsOnScreen(), which chooses a language on the same job;
    // after that a job alone would make the export available.
    void nothingToSaveBeforeALanguageIsChosen() {
        CaptionExport captionExport;
        QVERIFY(!captionExport.available());
        captionExport.setJob(_state->captionJob());
        QVERIFY(!captionExport.available());
    }

    void savesTheCaptionsOnScreen_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filterExtension");
        QTest::addColumn<QString>("written");
        QTest::newRow("SubRip") << "mine.srt"
                                << "srt"
                                << "mine.srt";
        QTest::newRow("WebVTT") << "mine.vtt"
                                << "srt"
                                << "mine.vtt";
        QTest::newRow("upper-case extension") << "MINE.VTT"
                                              << "srt"
                                              << "MINE.VTT";
        // The dialog's format counts only when the name does not already end in a known caption
        // extension: "mine" with "vtt" becomes "mine.vtt", while "mine.vtt" with "srt" above stays
        // as typed.
        QTest::newRow("no extension takes the dialog's format") << "mine"
                                                                << "vtt"
                                                                << "mine.vtt";
        QTest::newRow("another extension is kept") << "mine.txt"
                                                   << "srt"
                                                   << "mine.txt.srt";
    }

    void savesTheCaptionsOnScreen() {
        QFETCH(QString, name);
        QFETCH(QString, filterExtension);
        QFETCH(QString, written);
        CaptionJob* job = _state->captionJob();
        job->languageChosen(QVariantMap{{"language_code", "en"},
                                        {"language_name_en", "English"},
                                        {"language_name_local", "English"},
                                        {"selected", false},
                                        {"isCaption", false}});
        // The cues are fetched from storage by hash and language, so they may appear only some
        // event loop turns later.
        QTRY_COMPARE(job->captions(), _cues);

        CaptionExport captionExport;
        captionExport.setJob(job);
        QVERIFY(captionExport.available());
        QCOMPARE(captionExport.suggestedFile("vtt").fileName(), "Sine clip_English.vtt");

        QSignalSpy saved(&captionExport, &CaptionExport::saved);
        QSignalSpy failed(&captionExport, &CaptionExport::saveFailed);
        captionExport.saveAs(QUrl::fromLocalFile(outFolder() + "/" + name), filterExtension);
        // Read before the event loop runs again: saving() has to be true as soon as saveAs()
        // returns.
        QVERIFY(captionExport.saving());
        // Waiting for either signal lets a failed save end the wait at once, and the next check
        // then prints its message.
        QTRY_COMPARE(saved.size() + failed.size(), 1);
        QVERIFY2(failed.isEmpty(), failed.isEmpty() ? "" : qPrintable(failed[0][0].toString()));
        const QString path = outFolder() + "/" + written;
        QCOMPARE(saved[0][0].toString(), path);
        QVERIFY(!captionExport.saving());

        const SubtitleFileContent content = SubtitleFileReader::readFile(path);
        QCOMPARE(content.error, QString());
        QCOMPARE(content.cues, CaptionCue::fromCaptions(_cues));
        // Two rows write "mine.vtt"; a file left by the first could make the second pass without
        // writing anything.
        QFile::remove(path);
    }

    void failuresAreReported_data() {
        QTest::addColumn<QUrl>("target");
        QTest::newRow("missing folder")
            << QUrl::fromLocalFile(_home->path() + "/no/such/folder/mine.srt");
        QTest::newRow("not a file on this computer") << QUrl("https://example.com/mine.srt");
    }

    void failuresAreReported() {
        QFETCH(QUrl, target);
        CaptionExport captionExport;
        // The job still has the English captions chosen in the save test, which is why the export
        // is available here without a new choice.
        captionExport.setJob(_state->captionJob());
        QVERIFY(captionExport.available());
        QSignalSpy saved(&captionExport, &CaptionExport::saved);
        QSignalSpy failed(&captionExport, &CaptionExport::saveFailed);
        captionExport.saveAs(target, "srt");
        QTRY_COMPARE(failed.size(), 1);
        QVERIFY(!failed[0][0].toString().isEmpty());
        QVERIFY(saved.isEmpty());
        QVERIFY(!captionExport.saving());
    }

    void showFolderOpensTheCaptionsFolder() {
        // Removing the folder first proves that showFolder() creates it before handing it to the
        // file manager.
        QDir(_home->appFolder() + "/Captions").removeRecursively();
        CaptionExport captionExport;
        QSignalSpy failed(&captionExport, &CaptionExport::folderOpenFailed);
        _opened.clear();
        captionExport.showFolder();
        QTRY_COMPARE(_opened.size(), 1);
        QCOMPARE(_opened[0], QUrl::fromLocalFile(_home->appFolder() + "/Captions"));
        QVERIFY(QFileInfo(_home->appFolder() + "/Captions").isDir());
        QVERIFY(failed.isEmpty());
    }
};

// QDesktopServices needs a GUI application object, so the guiless main would not do here.
QTEST_MAIN(TestCaptionExport)
#include "test_caption_export.moc"
