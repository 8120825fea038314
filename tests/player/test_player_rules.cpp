/*
 * Checks the player's plain rules: time text, sizes by window width, YouTube links, file hashing
 * and the seek slider. The text, size and link tests compare fixed inputs with fixed results, with
 * data tables for the texts and links. The hash tests work on real clip files and take the
 * system's sha256sum tool as the reference. The slider tests connect a slider state to a player
 * without any window, and emit the player's position signal by hand. The first hash in the run
 * must be the one in the sha256sum test, because that test checks which libraries are loaded
 * before it.
 */
#include "AppError.h"
#include "FileHasher.h"
#include "MediaClips.h"
#include "PlayerChrome.h"
#include "PlayerTestSupport.h"
#include "VideoPlaybackComponent.h"
#include "VideoPlayerControlsState.h"
#include "YouTubeContentUrl.h"
#include "support/ProcessMappings.h"

#include <QProcess>
#include <QtTest>

class TestPlayerRules : public QObject {
    Q_OBJECT

private slots:
    // The link rows expect youtube.com and youtu.be, so domain settings inherited from the shell
    // are cleared before any row runs.
    void initTestCase() {
        qunsetenv("VELO_YOUTUBE_MAIN_DOMAIN");
        qunsetenv("VELO_YOUTUBE_SHORT_DOMAIN");
        registerHeadlessBackend();
    }

    void formatsTimes_data() {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<QString>("text");
        const qint64 hour = 3600 * 1000;
        QTest::newRow("negative") << qint64(-1) << qint64(0) << "00:00 / 00:00";
        // Milliseconds are cut off, not rounded: 65999 ms is 65 whole seconds. The duration is
        // 3599999 ms, one short of an hour, so the hour field stays away.
        QTest::newRow("fraction dropped")
            << qint64(65999) << qint64(59 * 60 * 1000 + 59999) << "01:05 / 59:59";
        // The duration alone picks the format: at exactly 3600000 ms even position zero gets an
        // hour field.
        QTest::newRow("just an hour") << qint64(0) << hour << "0:00:00 / 1:00:00";
        QTest::newRow("1 h 5 min 9 s")
            << qint64(hour + (5 * 60 + 9) * 1000) << 2 * hour << "1:05:09 / 2:00:00";
        QTest::newRow("early in a long film")
            << qint64(62 * 1000) << 11 * hour + 1000 << "0:01:02 / 11:00:01";
    }

    void formatsTimes() {
        QFETCH(qint64, position);
        QFETCH(qint64, duration);
        QFETCH(QString, text);
        QCOMPARE(PlayerChrome::timeText(position, duration), text);
    }

    void sizesFollowTheWindow() {
        // The limits 360 and 720 still belong to the smaller radius; one pixel more gives the next
        // one.
        QCOMPARE(PlayerChrome::calculateThumbRadius(360), 8);
        QCOMPARE(PlayerChrome::calculateThumbRadius(361), 10);
        QCOMPARE(PlayerChrome::calculateThumbRadius(720), 10);
        QCOMPARE(PlayerChrome::calculateThumbRadius(721), 12);
        // Here the limit itself is already large, and the caption size switches at the same 600.
        QVERIFY(PlayerChrome::isLargeLayout(600));
        QVERIFY(!PlayerChrome::isLargeLayout(599.5));
        QCOMPARE(PlayerChrome::captionFontSize(600), 33.0);
        QCOMPARE(PlayerChrome::captionFontSize(599), 18.0);
        QCOMPARE(PlayerChrome::playButtonSide(1000), 50.0);
        QCOMPARE(PlayerChrome::playButtonSide(400), 30.0);
        QCOMPARE(PlayerChrome::playButtonSide(100), 15.0);
    }

    void readsYouTubeVideoIds_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("youTube");
        QTest::addColumn<QString>("id");
        QTest::newRow("short link") << "https://youtu.be/dQw4w9WgXcQ?si=x" << true << "dQw4w9WgXcQ";
        QTest::newRow("watch page")
            << "https://www.youtube.com/watch?v=aBc-123_x&t=10" << true << "aBc-123_x";
        QTest::newRow("main domain without v") << "https://m.youtube.com/feed" << true << "";
        // For a link that is refused, the id column holds the expected error text instead of an
        // id.
        QTest::newRow("short link without id")
            << "https://youtu.be/" << true << "Exception: Invalid YouTube URL";
        // A domain name inside a path or file name must not make the entry a YouTube one.
        QTest::newRow("local path naming the domain")
            << "local//home/me/youtube.com clip.mp4" << false << "";
        QTest::newRow("converted file naming the domain") << "server/youtu.be-42" << false << "";
        QTest::newRow("local file") << "local//home/me/clip.mp4" << false << "";
    }

    void readsYouTubeVideoIds() {
        QFETCH(QString, url);
        QFETCH(bool, youTube);
        QFETCH(QString, id);
        QCOMPARE(YouTubeContentUrl::isYouTubeUrl(url), youTube);
        if (!youTube)
            return;
        // A returned id and a thrown error are both compared with the same column. A watch page
        // without v returns an empty id, while a short link without one throws.
        try {
            QCOMPARE(YouTubeContentUrl::videoId(url), id);
        } catch (const AppError& error) {
            QCOMPARE(error.text(), id);
        }
    }

    void hashEqualsSha256sum() {
        const QString clip = _clips.clip(3);
        QProcess sha256sum;
        sha256sum.start(QStringLiteral("sha256sum"), {clip});
        QVERIFY(sha256sum.waitForFinished());
        // The tool prints the digest, then the file name; the part before the first space is the
        // digest.
        const QString expected =
            QString::fromLatin1(sha256sum.readAllStandardOutput()).section(' ', 0, 0);
#if defined(Q_OS_LINUX)
        // Nothing before the first hash loads libcrypto.
        QVERIFY(!libraryMapped("/libcrypto.so"));
#endif
        // Has to stay below the library check, since this call is the first hash of the run.
        QCOMPARE(FileHasher::sha256Hex(clip), expected);
        auto background = FileHasher::sha256HexInBackground(clip);
        background.waitForFinished();
        QCOMPARE(background.result(), expected);
        QCOMPARE(
            FileHasher::sha256Hex(_clips.emptyFile()),
            QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    }

    void hashingAMissingFileFails() {
        auto background = FileHasher::sha256HexInBackground(_clips.missingFile());
        // The error is raised in the background, and waiting on the future throws it again here.
        QVERIFY_THROWS_EXCEPTION(AppError, background.waitForFinished());
    }

    void emptySliderHasMaximumOne() {
        // The player is not initialized, so it has no length yet; the maximum is still 1, which
        // keeps the slider's range from being empty.
        VideoPlaybackComponent player(_clips.clip(3));
        VideoPlayerControlsState slider;
        slider.setController(&player);
        QCOMPARE(slider.sliderMaximum(), 1.0);
        QCOMPARE(slider.sliderValue(), 0.0);
    }

    void sliderSeeksOnceWhenReleased() {
        VideoPlaybackComponent player(_clips.clip(4));
        QCOMPARE(errorOf(player.initialize()), QString());
        VideoPlayerControlsState slider;
        slider.setController(&player);
        QCOMPARE(slider.sliderMaximum(), double(player.duration()));

        slider.dragStarted();
        // Moving the thumb changes only the slider's value; the player stays at 0 until the
        // release.
        for (double value : {800.0, 1900.0, 3100.0}) {
            slider.dragMoved(value);
            QCOMPARE(slider.sliderValue(), value);
            QCOMPARE(player.position(), 0);
        }
        // Position reports do not move the thumb while it is held.
        emit player.positionChanged();
        QCOMPARE(slider.sliderValue(), 3100.0);
        // The release value counts, not the last move to 3100, and its fraction is dropped: 2500.9
        // seeks to 2500.
        slider.dragEnded(2500.9);
        QVERIFY(!slider.isDragging());
        QCOMPARE(player.position(), 2500);
        emit player.positionChanged();
        QCOMPARE(slider.sliderValue(), 2500.0);
    }

private:
    MediaClips _clips;
};

QTEST_MAIN(TestPlayerRules)
#include "test_player_rules.moc"
