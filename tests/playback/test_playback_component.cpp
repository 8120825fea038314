/*
 * Plays test clips through the playback component on a headless backend and checks what it
 * reports: state, position, duration, frame size, rotation and errors. A case creates a player for
 * a path, attaches a software view if it needs frames, waits for initialize() and only then plays
 * or seeks; errorOf() gives an empty string when the opening succeeded. The engine runs at its own
 * pace, so states it reaches by playing are polled with a timeout and times are compared with a
 * tolerance. Positions and durations are in milliseconds.
 */
#include "EngineRelease.h"
#include "MpvCore.h"
#include "Timing.h"
#include "VideoPlaybackComponent.h"
#include "player/MediaClips.h"
#include "player/PlayerTestSupport.h"
#include "support/ProcessMappings.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

class TestPlaybackComponent : public QObject {
    Q_OBJECT

private slots:
    // Has to come before the first player is created. One case swaps in a backend with a log file
    // and puts this one back.
    void initTestCase() { registerHeadlessBackend(); }

    // Runs first: nothing before it has opened a file in this process.
    void theEngineLoadsWithTheFirstOpening() {
#if defined(Q_OS_LINUX)
        const QString clip = _clips.clip(4);
        // The library must be absent here and present after initialize(). QtTest runs the slots in
        // the order they are declared, so a case placed above this one that opens a file would
        // make this check fail.
        QVERIFY(!libraryMapped("/libmpv.so"));
        VideoPlaybackComponent player(clip);
        QCOMPARE(errorOf(player.initialize()), QString());
        QVERIFY(libraryMapped("/libmpv.so"));
#else
        QSKIP("reads the process's mappings from /proc");
#endif
    }

    void createdInstanceReadsEmpty() {
        VideoPlaybackComponent player(_clips.clip(4));
        QVERIFY(!player.isInitialized());
        QVERIFY(!player.isPlaying());
        QCOMPARE(player.position(), 0);
        QCOMPARE(player.duration(), 0);
        // The ratio is 1.0 and not 0 while no frame size is known, so a caller can divide by it.
        QCOMPARE(player.aspectRatio(), 1.0);
        QVERIFY(player.errorDescription().isEmpty());
    }

    void opensAndPlaysToAKnownPosition() {
        VideoPlaybackComponent player(_clips.clip(4));
        QCOMPARE(errorOf(player.initialize()), QString());
        QVERIFY(player.isInitialized());
        // A clip of 4 seconds may be a few milliseconds longer or shorter in its container, hence
        // the margin.
        QVERIFY(qAbs(player.duration() - 4000) <= 50);
        QCOMPARE(player.frameWidth(), 160);
        QCOMPARE(player.frameHeight(), 120);
        QCOMPARE(player.aspectRatio(), 160.0 / 120.0);
        QCOMPARE(player.rotation(), 0);

        player.setVolume(1.0);
        player.play();
        QVERIFY(player.isPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(player.position() >= 1500, 10000);
        player.pause();
        QVERIFY(!player.isPlaying());
        const qint64 stoppedAt = player.position();
        QTest::qWait(300);
        // A player still running would have moved on by about 300 ms during the wait; a margin of
        // 100 allows for the pause taking effect and still tells the two apart.
        QVERIFY(qAbs(player.position() - stoppedAt) <= 100);
    }

    void aViewGetsFramesAMeasurementNone_data() {
        QTest::addColumn<bool>("view");
        QTest::newRow("software view") << true;
        QTest::newRow("measuring") << false;
    }

    void aViewGetsFramesAMeasurementNone() {
        QFETCH(bool, view);
        VideoPlaybackComponent player(_clips.clip(2));
        if (view)
            player.attachSoftwareView();
        QCOMPARE(errorOf(player.initialize()), QString());
        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(player.position() >= 500, 10000);
        // Playback advances either way, but frames are drawn only for an attached view: without
        // one, softwareFrame() must still be null after half a second.
        QCOMPARE(!player.softwareFrame().isNull(), view);
    }

    void rotatedClipsReadAsTheyAreShown_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<bool>("view");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<int>("width");
        // The rotation reads as the opposite of the tag, 360 - 90 = 270. The width is the one
        // shown: a 160 by 120 picture turned a quarter is 120 wide.
        QTest::newRow("quarter turn, measured") << 90 << false << 270 << 120;
        QTest::newRow("quarter turn, software view") << 90 << true << 270 << 120;
        QTest::newRow("half turn, software view") << 180 << true << 180 << 160;
    }

    // The software renderer of the engine aborts the process on a turned frame.
    void rotatedClipsReadAsTheyAreShown() {
        QFETCH(int, tag);
        QFETCH(bool, view);
        QFETCH(int, rotation);
        QFETCH(int, width);
        VideoPlaybackComponent player(_clips.rotated(_clips.clip(2), tag));
        if (view)
            player.attachSoftwareView();
        QCOMPARE(errorOf(player.initialize()), QString());
        QCOMPARE(player.rotation(), rotation);
        QCOMPARE(player.frameWidth(), width);
        // 280 is 160 + 120, so 280 - width is the other side: a width of 120 gives 120 / 160 =
        // 0.75, and a width of 160 gives 160 / 120.
        QCOMPARE(player.aspectRatio(), double(width) / (280 - width));
        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(player.position() >= 500, 10000);
        // The frame itself is not turned: even for a quarter turn it stays 160 by 120, while
        // frameWidth() and rotation() describe the picture as shown.
        if (view)
            QCOMPARE(player.softwareFrame().size(), QSize(160, 120));
    }

    void theFirstFrameIsDrawnAtOnceAtItsShownSize_data() {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("square pixels") << _clips.clip(2) << QSize(160, 120);
        QTest::newRow("wide pixels") << _clips.widePixels() << QSize(1047, 576);
    }

    // The engine holds back its first frame until the view has drawn it, and says so in its log
    // when it gives up waiting; the frame size it announces comes only after that.
    void theFirstFrameIsDrawnAtOnceAtItsShownSize() {
        QFETCH(QString, clip);
        QFETCH(QSize, shown);
        const QString log = _clips.path(QStringLiteral("engine.log"));
        // Both rows of the table use the same log path, so lines left by the first would otherwise
        // be read as those of the second.
        QFile::remove(log);
        // The log option needs to be registered only while the player is constructed. The plain
        // backend is put back straight after that, so later cases do not write to this log even if
        // a check below fails.
        registerHeadlessBackend({{QStringLiteral("log-file"), log}});
        VideoPlaybackComponent player(clip);
        registerHeadlessBackend();
        player.attachSoftwareView();
        QCOMPARE(errorOf(player.initialize()), QString());
        QCOMPARE(QSize(player.frameWidth(), player.frameHeight()), shown);
        QCOMPARE(player.softwareFrame().size(), shown);
        QFile written(log);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray lines = written.readAll();
        // Shows that the log was written and the video output started; without it, an empty log
        // would pass the next check.
        QVERIFY(lines.contains("VO: [libmpv]"));
        QVERIFY2(!lines.contains("not being called or stuck"), "the engine waited for a render");
    }

    void aStreamWithoutLengthStillReportsItsPosition() {
        VideoPlaybackComponent player(_clips.rawH264(3));
        QCOMPARE(errorOf(player.initialize()), QString());
        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(player.position() >= 1000, 10000);
        player.pause();
        player.seekTo(500);
        // The length is unknown here, so a seek limited to a duration of 0 would read 0 instead of
        // 500.
        QCOMPARE(player.position(), 500);
    }

    void seeksAreClampedAndReadAtOnce() {
        VideoPlaybackComponent player(_clips.clip(4));
        QCOMPARE(errorOf(player.initialize()), QString());
        player.seekTo(2500);
        // Read right after the call, with no wait for the engine: the position is the requested
        // target from the start. Below, -10000 becomes 0 and a target past the end becomes the
        // duration.
        QCOMPARE(player.position(), 2500);
        player.seekTo(-10000);
        QCOMPARE(player.position(), 0);
        player.seekTo(player.duration() + 10000);
        QCOMPARE(player.position(), player.duration());
        // Once the engine settled at the end the position still reads the duration.
        QTest::qWait(500);
        QCOMPARE(player.position(), player.duration());
    }

    void playAtTheEndStartsAgainFromZero() {
        VideoPlaybackComponent player(_clips.clip(4));
        QCOMPARE(errorOf(player.initialize()), QString());
        player.seekTo(player.duration());
        // Gives the engine time to settle at the end, so that play() meets a finished file and not
        // a seek still under way.
        QTest::qWait(300);
        player.play();
        QVERIFY(player.isPlaying());
        QCOMPARE(player.position(), 0);
        // The upper limit matters as much as the lower: a position stuck at the end would read
        // about 4000 and must not count as playing.
        QTRY_VERIFY_WITH_TIMEOUT(player.position() > 300 && player.position() < 3000, 10000);
    }

    void seekingIntoTheMissingPartEndsTheMediaAndPlayStartsAgain_data() {
        QTest::addColumn<bool>("playingBefore");
        QTest::newRow("paused") << false;
        QTest::newRow("playing") << true;
    }

    // As mpv does on an interrupted download: a seek beyond the data that is there ends the
    // media, and play then starts again from zero instead of doing nothing.
    void seekingIntoTheMissingPartEndsTheMediaAndPlayStartsAgain() {
        QFETCH(bool, playingBefore);
        VideoPlaybackComponent player(_clips.cutShortClip(20));
        player.attachSoftwareView();
        QCOMPARE(errorOf(player.initialize()), QString());
        // The file still announces its full 20 seconds although part of its data is missing, so
        // the duration gives no hint that a seek will fail.
        QVERIFY(qAbs(player.duration() - 20000) <= 50);
        if (playingBefore)
            player.play();
        player.seekTo(15000);
        QTRY_VERIFY_WITH_TIMEOUT(!player.isPlaying(), 10000);
        // The end is reported as the full duration, not as the place where the data stops.
        QTRY_COMPARE_WITH_TIMEOUT(player.position(), player.duration(), 10000);

        player.play();
        QVERIFY(player.isPlaying());
        // Between 300 and 5000 the media can only have started again: the seek target was 15000
        // and the end reads about 20000.
        QTRY_VERIFY_WITH_TIMEOUT(player.position() > 300 && player.position() < 5000, 10000);
    }

    void playingIntoTheMissingPartStopsThere() {
        VideoPlaybackComponent player(_clips.cutShortClip(20));
        QCOMPARE(errorOf(player.initialize()), QString());
        // Starts before the missing part, so that playback runs into it, where the case above gets
        // there by seeking.
        player.seekTo(9000);
        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(!player.isPlaying(), 10000);
        QCOMPARE(player.position(), player.duration());
    }

    void playingToTheEndStops() {
        VideoPlaybackComponent player(_clips.clip(2));
        QCOMPARE(errorOf(player.initialize()), QString());
        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(!player.isPlaying(), 10000);
        QCOMPARE(player.position(), player.duration());
    }

    void observersHearAtLeastEveryHalfSecondWhilePlaying() {
        VideoPlaybackComponent player(_clips.clip(4));
        QCOMPARE(errorOf(player.initialize()), QString());
        QList<qint64> times;
        QElapsedTimer clock;
        connect(&player, &VideoPlaybackComponent::positionChanged, this,
                [&] { times.append(clock.elapsed()); });
        clock.start();
        player.play();
        QTest::qWait(1600);
        player.pause();
        // The moment of the pause counts as a last entry, so silence after the final notification
        // is a gap too: signals at 400, 800 and 1000 with the pause at 1600 give a longest gap of
        // 600 and fail.
        times.append(clock.elapsed());
        qint64 longestGap = 0;
        for (qsizetype i = 1; i < times.size(); ++i)
            longestGap = qMax(longestGap, times[i] - times[i - 1]);
        QVERIFY2(longestGap <= 500, qPrintable(QString::number(longestGap)));
    }

    void unusableFilesFailToInitialize_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << _clips.missingFile();
        QTest::newRow("empty") << _clips.emptyFile();
        QTest::newRow("folder") << _clips.folder();
        QTest::newRow("text named .mp4") << _clips.textFileNamedMp4();
        QTest::newRow("truncated mp4") << _clips.truncatedClip();
    }

    void unusableFilesFailToInitialize() {
        QFETCH(QString, path);
        VideoPlaybackComponent player(path);
        const QString error = errorOf(player.initialize());
        // Only the beginning is fixed, since the reason after it may differ from file to file.
        QVERIFY(error.startsWith(QStringLiteral("Cannot open media file: ")));
        QVERIFY(!player.isInitialized());
        // On a player that failed to open, both calls must have no effect: it neither plays nor
        // takes the position asked for.
        player.play();
        player.seekTo(1000);
        QVERIFY(!player.isPlaying());
        QCOMPARE(player.position(), 0);
    }

    void disposingWhileOpeningEndsTheInitialization() {
        // On the heap so that it can be deleted while its initialization is pending. The task
        // outlives the player and must then end with an error, not wait for an opening that will
        // never finish.
        auto* player = new VideoPlaybackComponent(_clips.clip(4));
        QCoro::Task<void> opening = player->initialize();
        delete player;
        QVERIFY(!errorOf(std::move(opening)).isEmpty());
    }

    void twoFilesPlayInTurnOnOneEngine_data() {
        QTest::addColumn<QString>("size");
        QTest::newRow("another size") << QStringLiteral("320x180");
        // The engine reports no change of a size the file before had.
        QTest::newRow("the same size") << QStringLiteral("160x120");
    }

    // The second file opens in the engine and renderer of the first, paused, and reads as the
    // second file once open.
    void twoFilesPlayInTurnOnOneEngine() {
        QFETCH(QString, size);
        VideoPlaybackComponent player(_clips.clip(4));
        player.attachSoftwareView();
        QCOMPARE(errorOf(player.initialize()), QString());
        // Kept only to compare addresses: after load() the player must still use this same engine.
        const MpvCore* engine = player.core().get();
        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(player.position() >= 1000, 10000);

        QSignalSpy initialized(&player, &VideoPlaybackComponent::initializedChanged);
        const QString second = _clips.clip(2, size);
        QCOMPARE(errorOf(player.load(second)), QString());
        QCOMPARE(player.core().get(), engine);
        QCOMPARE(player.path(), second);
        // One signal when the first file gives way and the player is no longer initialized, and
        // one when the second file is open.
        QCOMPARE(initialized.count(), 2);
        QVERIFY(player.isInitialized());
        QVERIFY(!player.isPlaying());
        // The first file had reached at least 1000, so a position carried over from it would be
        // noticed here.
        QVERIFY(player.position() < 500);
        QVERIFY(qAbs(player.duration() - 2000) <= 50);
        // Splits the size at the "x": "320x180" gives 320 and 180.
        const QSize shown(size.section('x', 0, 0).toInt(), size.section('x', 1, 1).toInt());
        QCOMPARE(QSize(player.frameWidth(), player.frameHeight()), shown);
        QCOMPARE(player.softwareFrame().size(), shown);

        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(!player.isPlaying(), 10000);
        QCOMPARE(player.position(), player.duration());
    }

    // A queue skipping ahead: the file asked for last is the one that opens.
    void aLoadReplacedBeforeItOpenedFails() {
        VideoPlaybackComponent player(_clips.clip(4));
        QCOMPARE(errorOf(player.initialize()), QString());
        // Both loads are under way before either is waited for, so the second one replaces the
        // first while it is still opening.
        QCoro::Task<void> skipped = player.load(_clips.clip(6));
        QCoro::Task<void> wanted = player.load(_clips.clip(2));
        QCOMPARE(errorOf(std::move(skipped)), QStringLiteral("Another file was opened instead"));
        QCOMPARE(errorOf(std::move(wanted)), QString());
        // The clips last 4, 6 and 2 seconds, so the duration alone shows which of them is open.
        QVERIFY(qAbs(player.duration() - 2000) <= 50);
    }

    void aFileThatCannotOpenLeavesTheEngineToTheNext() {
        VideoPlaybackComponent player(_clips.clip(4));
        QCOMPARE(errorOf(player.initialize()), QString());
        QVERIFY(errorOf(player.load(_clips.textFileNamedMp4()))
                    .startsWith(QStringLiteral("Cannot open media file: ")));
        QVERIFY(!player.isInitialized());
        QCOMPARE(errorOf(player.load(_clips.clip(2))), QString());
        QVERIFY(player.isInitialized());
        // The failure of the load before must not linger once a file has opened.
        QVERIFY(player.errorDescription().isEmpty());
        QVERIFY(qAbs(player.duration() - 2000) <= 50);
    }

    // An audio track chosen in one file is no choice in the next.
    void theNextFilePlaysTheEnginesOwnAudioTrack() {
        const QString film = _clips.withTracks(QStringLiteral("mkv"));
        VideoPlaybackComponent player(film);
        QCOMPARE(errorOf(player.initialize()), QString());
        QTRY_VERIFY_WITH_TIMEOUT(player.audioTrackId() == 1, 10000);
        // The same film is opened again below, so track 2 exists there as well. Only a choice that
        // was dropped brings the player back to track 1.
        player.selectAudioTrack(2);
        QTRY_COMPARE_WITH_TIMEOUT(player.audioTrackId(), 2, 10000);
        QCOMPARE(errorOf(player.load(film)), QString());
        QTRY_COMPARE_WITH_TIMEOUT(player.audioTrackId(), 1, 10000);
    }

    // Letting go of a playing engine happens off the UI thread; its file is closed once that
    // has ended.
    void aReleasedPlayerClosesItsFile() {
        const QString clip = _clips.clip(6);
        {
            VideoPlaybackComponent player(clip);
            QCOMPARE(errorOf(player.initialize()), QString());
            player.play();
            QTRY_VERIFY_WITH_TIMEOUT(player.position() >= 500, 10000);
            // Makes sure the check can see the file while it is open; otherwise its absence at the
            // end would prove nothing.
            QVERIFY(fileOpenHere(clip));
        }
        EngineRelease::waitForAll();
        QVERIFY(!fileOpenHere(clip));
    }

private:
    // Shared by all cases and longer-lived than the players, which are local to a case or deleted
    // in it.
    MediaClips _clips;
};

QTEST_MAIN(TestPlaybackComponent)
#include "test_playback_component.moc"
