/*
 * Drives the player screen through its caption features: jumping to a line found in stored
 * captions, and choosing a language and following the job until its captions are indexed. The
 * service's replies are laid out before the screen opens, because polling takes them in order
 * while the test watches the banners, the job and the video. Both cases share one window, one
 * service and one preferences store, so each pops its screen at the end. The second case also
 * changes the global timing scale, which is put back after the last case.
 */
#include "CaptionIndex.h"
#include "CaptionStorage.h"
#include "MediaClips.h"
#include "PlayerScreenHost.h"
#include "PlayerTestSupport.h"
#include "PreferencesStore.h"
#include "Timing.h"
#include "VideoHistoryDatabaseHelper.h"
#include "VideoPlayerScreenState.h"
#include "support/StdoutCapture.h"
#include "support/TaskRunner.h"
#include "support/TempHome.h"
#include "support/fake_service/FakeMediaService.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(VeloPlugin)

// One player screen from the language choice to indexed captions: real FFmpeg on a clip with a
// tone, real HTTP to the fake media service, the banners on screen and the video paused and
// resumed.
namespace {

const QByteArray captionsPath("/v2/captions");

QByteArray cue(int index) {
    return QStringLiteral(R"("c%1": {"start_time": "00:00:0%1,000", "end_time": "00:00:0%2,000",)"
                          R"( "text": "Line %1"})")
        .arg(index)
        .arg(index + 1)
        .toUtf8();
}

// The cues are pasted between the braces as they are, so several must arrive already joined by
// commas. The completion goes in unquoted, as a JSON number.
FakeReply answer(const QByteArray& completion, const QByteArray& cues, bool indexed) {
    return FakeReply::json(200, R"({"captions": {)" + cues + R"(}, "completion_percentage": )" +
                                    completion + R"(, "indexed": )" + (indexed ? "true" : "false") +
                                    R"(, "translated": false})");
}

} // namespace

class TestCaptionScreen : public QObject {
    Q_OBJECT

    TempHome _home;
    FakeMediaService _service;
    MediaClips _clips;
    PlayerScreenHost _host;

    QQuickItem* item(const QString& name) const { return _host.item(name); }

    // The banners' visibility over time, as "generating", "revising+complete", "" ...
    void recordBanners() {
        // Each visibility change appends the whole set of banners visible at that moment, joined
        // with "+", so the list shows the order and any overlap. The screen must be open by now,
        // since the banners are looked up by name here. The lambdas share ownership of the list,
        // which keeps it alive after this call.
        auto shown = std::make_shared<QStringList>();
        for (const char* name :
             {"generatingBanner", "revisingBanner", "revisionCompleteBanner", "delayedBanner"}) {
            connect(item(name), &QQuickItem::visibleChanged, this, [this, shown] {
                QStringList visible;
                for (const char* banner : {"generatingBanner", "revisingBanner",
                                           "revisionCompleteBanner", "delayedBanner"})
                    if (item(banner)->isVisible())
                        visible << QString::fromLatin1(banner);
                shown->append(visible.join('+'));
            });
        }
        _recorded = shown;
    }
    // Null until recordBanners() has run.
    std::shared_ptr<QStringList> _recorded;

private slots:
    void initTestCase() {
        QVERIFY(_service.listen());
        _service.useForAllServices();
        registerHeadlessBackend();
        const QString error = _host.show();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // The language case sets the scale to 20 and does not reset it, so it is put back here, also
    // when that case stops at a failed check.
    void cleanupTestCase() { Timing::setScale(1.0); }

    void searchInThisVideoJumpsToALine() {
        CaptionIndex::instance().start();
        const QString clip = _clips.clip(20, QStringLiteral("160x120"), 5);
        awaitTask(VideoHistoryDatabaseHelper::instance().insertVideo(HistoryRecord{
            {"title", "Sine clip"}, {"duration", 20}, {"path", clip}, {"isVideo", 1}}));
        VideoPlayerScreenState* state = _host.open(clip);
        QVERIFY(state);
        // The controller may not exist yet when open() returns; the null check is part of the
        // polled condition, so each round tests it again before using it.
        QTRY_VERIFY_WITH_TIMEOUT(state->controller() && state->controller()->isPlaying(), 10000);
        // The hash is part of the key the captions are stored under, so they can't be written
        // before it is known.
        QTRY_VERIFY_WITH_TIMEOUT(!state->fileHash().isEmpty(), 10000);
        PreferencesStore::instance().setString(
            state->fileHash() + "_English",
            R"([{"start_time":"00:00:02,000","end_time":"00:00:03,000","text":"Quiet now"},)"
            R"({"start_time":"00:00:14,000","end_time":"00:00:15,000","text":"A distant thunder"}])");
        QVERIFY(PreferencesStore::instance().flush());

        // The subtitle menu's search entry opens the search over the video.
        state->_showControls();
        _host.click(QStringLiteral("subtitlesIcon"));
        // A Qt Quick popup is not an item itself, so it is looked up as a plain QObject from the
        // root.
        auto* menu = _host.root()->findChild<QObject*>(QStringLiteral("subtitleDialog"));
        // A popup is "opened" once its enter transition has ended, and stays "visible" until its
        // exit transition has. Hence the wait for opened before clicking inside it, and for not
        // visible after closing.
        QTRY_VERIFY(menu->property("opened").toBool());
        _host.click(_host.shownItem(QStringLiteral("searchInVideo")));
        auto* search = _host.root()->findChild<QObject*>(QStringLiteral("captionSearchDialog"));
        QTRY_VERIFY(search->property("opened").toBool());
        QTRY_VERIFY(!menu->property("visible").toBool());
        // The keys go to the window and not to a field, so the search must have taken the focus on
        // opening. "thund" is found in the line at 14 s but not in "Quiet now".
        for (const char key : {'t', 'h', 'u', 'n', 'd'})
            QTest::keyClick(_host.window(), key);
        QTRY_VERIFY(_host.shownItem(QStringLiteral("captionSearchLine")));
        _host.click(_host.shownItem(QStringLiteral("captionSearchLine")));
        QTRY_VERIFY(!search->property("visible").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(state->controller()->position() >= 14000, 10000);
        // The upper bound leaves five seconds for playing on after the jump, and rules out a
        // landing at the end of the 20 s clip.
        QVERIFY(state->controller()->position() < 19000);
        QVERIFY(_host.leave());
    }

    void languageChoiceToIndexedCaptions() {
        const QString clip = _clips.clip(20, QStringLiteral("160x120"), 5);
        awaitTask(VideoHistoryDatabaseHelper::instance().insertVideo(HistoryRecord{
            {"title", "Sine clip"}, {"duration", 20}, {"path", clip}, {"isVideo", 1}}));
        _service.setReply("/v1/mp3", FakeReply::json(200, R"({"content_id": "c-1"})"));
        // Slow to start, so the generating banner is on screen long enough to follow the chrome.
        FakeReply started = answer("0", "", false);
        started.delayMs = 3000;
        // The replies follow the course of a job: no cues at 0, two cues at 40, three at 100, and
        // finally the same three with indexed true.
        _service.queueReply(captionsPath, started);
        _service.queueReply(captionsPath, answer("40", cue(1) + ", " + cue(2), false));
        _service.queueReply(captionsPath,
                            answer("100", cue(1) + ", " + cue(2) + ", " + cue(3), false));
        // Completion 100 alone must not end the polling, so it is answered a second time before
        // indexed turns true.
        _service.queueReply(captionsPath,
                            answer("100", cue(1) + ", " + cue(2) + ", " + cue(3), false));
        _service.setReply(captionsPath,
                          answer("100", cue(1) + ", " + cue(2) + ", " + cue(3), true));
        // The later tap on subtitleRow_en needs an "en" entry; it is stored as not selected, so
        // the choice is still to be made.
        PreferencesStore::instance().setStringList(
            "subtitle_languages",
            {R"({"language_code":"en","language_name_en":"English",)"
             R"("language_name_local":"English","selected":false,"isCaption":false})"});
        Timing::setScale(20);
        // Capturing starts before the screen opens, so that the line logged when polling stops is
        // among those read at the end.
        StdoutCapture log;

        VideoPlayerScreenState* state = _host.open(
            clip, [](PlayRequest& request) { request.title = QStringLiteral("Sine clip"); });
        QVERIFY(state);
        QTRY_VERIFY_WITH_TIMEOUT(state->controller() && state->controller()->isPlaying(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!state->fileHash().isEmpty(), 10000);
        // Recording starts once the banners exist and before a language is chosen, so the first
        // entry can be the generating banner.
        recordBanners();
        CaptionJob* job = state->captionJob();

        // The subtitles icon asks for the menu with the current language ("Off").
        QSignalSpy menu(job, &CaptionJob::languageMenuRequested);
        state->_showControls();
        _host.click(QStringLiteral("subtitlesIcon"));
        // Compared without waiting: the request must have been emitted by the time click()
        // returns.
        QCOMPARE(menu.size(), 1);
        QCOMPARE(menu[0][0].toMap().value("language_code"), QVariant("off"));
        // Closing the menu without a new choice changes nothing.
        auto* dialog = _host.root()->findChild<QObject*>(QStringLiteral("subtitleDialog"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QMetaObject::invokeMethod(dialog, "close");
        QTRY_VERIFY(!dialog->property("visible").toBool());
        // A choice takes effect when the menu closes, so this is checked only after the dialog has
        // gone.
        QVERIFY(!job->subtitlesEnabled());
        // A tap on a language row, then the close icon, starts the job for that language.
        state->_showControls();
        _host.click(QStringLiteral("subtitlesIcon"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QTRY_VERIFY(_host.shownItem(QStringLiteral("subtitleRow_en")));
        _host.click(_host.shownItem(QStringLiteral("subtitleRow_en")));
        // The row is looked up again in each round, so it does not matter if the tap makes the
        // list rebuild its delegates.
        QTRY_VERIFY(_host.shownItem(QStringLiteral("subtitleRow_en"))->property("marked").toBool());
        _host.click(QStringLiteral("subtitleDialogClose"));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QTRY_VERIFY(job->subtitlesEnabled());

        // No cues have arrived yet, and it is their arrival that resumes the video.
        QVERIFY(!state->controller()->isPlaying());
        QQuickItem* generating = item(QStringLiteral("generatingBanner"));
        QVERIFY(generating->isVisible());
        // The banner sits lower while the chrome is shown and moves with it. The chrome is shown
        // until it stays: the menu's pointer release may restart the hide timer late.
        QTRY_COMPARE((state->_showControls(), state->_cancelHideTimer(), generating->y()), 80.0);
        // The right edge is mapped to the scene because x() is relative to the parent. In the
        // default 800 pixel window it must lie at 780.
        QCOMPARE(generating->mapToScene({generating->width(), 0}).x(),
                 _host.window()->width() - 20.0);
        state->_hideControls();
        QTRY_COMPARE(generating->y(), 40.0);

        // The first cues (completion 40) resume the video.
        QTRY_COMPARE_WITH_TIMEOUT(job->captions().size(), 2, 20000);
        QTRY_VERIFY(state->controller()->isPlaying());
        // contains() compares whole entries, so this needs a moment when the banner was the only
        // one visible.
        QTRY_VERIFY_WITH_TIMEOUT(_recorded->contains(QStringLiteral("revisionCompleteBanner")),
                                 10000);
        // An empty last entry means that the recorded banners are all hidden again.
        QTRY_COMPARE(_recorded->last(), QString());
        QVERIFY(_recorded->indexOf("revisingBanner") <
                _recorded->indexOf("revisionCompleteBanner"));
        QCOMPARE(_recorded->first(), QStringLiteral("generatingBanner"));
        QCOMPARE(job->captions().size(), 3);
        QVERIFY(state->controller()->isPlaying());

        // The overlay draws the cue that holds the position.
        state->controller()->pause();
        // 2500 ms lies inside the second cue, which runs from 2 s to 3 s. The video is paused
        // first so that the position stays there.
        state->controller()->seekTo(2500);
        QQuickItem* overlay = item(QStringLiteral("subtitleOverlay"));
        QTRY_VERIFY(overlay->isVisible());
        QTRY_COMPARE(overlay->property("shownText").toString(), QStringLiteral("Line 2"));

        // While playing the overlay follows the position: the next cue comes up by itself.
        state->controller()->play();
        // Playing on from 2.5 s, the third cue is due after half a second and holds for one
        // second.
        QTRY_COMPARE_WITH_TIMEOUT(overlay->property("shownText").toString(),
                                  QStringLiteral("Line 3"), 5000);
        state->controller()->pause();

        // Between position reports the overlay's clock runs at the playback speed.
        for (double speed : {2.0, 0.5}) {
            state->controller()->setSpeed(speed);
            QTRY_COMPARE(overlay->property("playbackRate").toDouble(), speed);
        }
        state->controller()->setSpeed(1.0);

        // The appearance dialog pauses the video, its choices reach the overlay at once, and
        // closing it resumes the video.
        state->controller()->play();
        state->_showControls();
        _host.click(QStringLiteral("captionSizeIcon"));
        auto* appearance =
            _host.root()->findChild<QObject*>(QStringLiteral("subtitleSettingsDialog"));
        QTRY_VERIFY(appearance->property("opened").toBool());
        QVERIFY(!state->controller()->isPlaying());
        // The dialog's signals are raised directly in place of clicks on its controls. On the same
        // thread their handlers run before invokeMethod() returns, so the overlay is compared
        // without waiting.
        QMetaObject::invokeMethod(appearance, "sizeChosen", Q_ARG(double, 24.0));
        QMetaObject::invokeMethod(appearance, "colorChosen", Q_ARG(QColor, QColor(Qt::yellow)));
        QCOMPARE(overlay->property("fontSize").toDouble(), 24.0);
        QCOMPARE(overlay->property("color").value<QColor>(), QColor(Qt::yellow));
        QCOMPARE(appearance->property("currentSize").toDouble(), 24.0);
        QMetaObject::invokeMethod(appearance, "close");
        QTRY_VERIFY(state->controller()->isPlaying());

        // The stored form is the one the search case writes by hand: a list in time order without
        // the "c1" ids, under the file hash and the language's English name.
        QCOMPARE(
            PreferencesStore::instance().getString(state->fileHash() + "_English").value(),
            QStringLiteral(
                R"([{"start_time":"00:00:01,000","end_time":"00:00:02,000","text":"Line 1"},)"
                R"({"start_time":"00:00:02,000","end_time":"00:00:03,000","text":"Line 2"},)"
                R"({"start_time":"00:00:03,000","end_time":"00:00:04,000","text":"Line 3"}])"));
        // The file is named after the title and the language; the request and the history row both
        // give the title as "Sine clip".
        QFile srt(_home.appFolder() + "/Captions/Sine clip_English.srt");
        QVERIFY(srt.open(QIODevice::ReadOnly));
        // Blocks are numbered from 1, and a blank line follows each one, the last included.
        QCOMPARE(srt.readAll(), QByteArray("1\n00:00:01,000 --> 00:00:02,000\nLine 1\n\n"
                                           "2\n00:00:02,000 --> 00:00:03,000\nLine 2\n\n"
                                           "3\n00:00:03,000 --> 00:00:04,000\nLine 3\n\n"));

        QVERIFY(_host.leave());
        QVERIFY(log.lines().contains("Captions are now indexed. Stopping polling."));
    }
};

QTEST_MAIN(TestCaptionScreen)
#include "test_caption_screen.moc"
