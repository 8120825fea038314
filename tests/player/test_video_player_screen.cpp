#include "MediaClips.h"
#include "PlayerScreenHost.h"
#include "PlayerTestSupport.h"
#include "SnackBarHelper.h"
#include "Timing.h"
#include "VideoHistoryDatabaseHelper.h"
#include "VideoPlayerScreenState.h"
#include "support/StdoutCapture.h"
#include "support/TaskRunner.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(VeloPlugin)

namespace {

VideoHistoryDatabaseHelper& database() {
    return VideoHistoryDatabaseHelper::instance();
}

QString sha256sum(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("sha256sum"), {path});
    process.waitForFinished();
    return QString::fromLatin1(process.readAllStandardOutput()).section(QLatin1Char(' '), 0, 0);
}

QVariant column(const QString& path, const QString& name) {
    const std::optional<HistoryRecord> row = awaitTask(database().getVideoByPath(path));
    return row ? row->value(name) : QVariant();
}

} // namespace

class TestVideoPlayerScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<TempHome> _home;
    MediaClips _clips;
    PlayerScreenHost _host;

    int depth() const { return _host.depth(); }
    VideoPlayerScreenState* state() const { return _host.state(); }
    QQuickItem* item(const QString& name) const { return _host.item(name); }

    void addRow(const QString& path, const QVariant& contentId = QVariant(), int watchTime = 0) {
        HistoryRecord row{{QStringLiteral("title"), QStringLiteral("Clip")},
                          {QStringLiteral("duration"), 4},
                          {QStringLiteral("path"), path},
                          {QStringLiteral("isVideo"), 1}};
        if (contentId.isValid())
            row.set(QStringLiteral("content_id"), contentId);
        awaitTask(database().insertVideo(row));
        if (watchTime)
            awaitTask(database().updateVideoWatchTime(path, watchTime));
    }

private slots:
    void initTestCase() {
        // Nothing listens there: the caption languages preload fails at once.
        qputenv("VELO_LANGUAGES_BASE_URL", "http://127.0.0.1:9");
        _home = std::make_unique<TempHome>();
        registerHeadlessBackend();
        const QString error = _host.show();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void cleanup() {
        Timing::setScale(1.0);
        if (depth() > 1)
            QVERIFY(_host.leave());
        _host.window()->resize(800, 600);
        _host.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(_host.window()));
    }

    void playsTheClipAndIdentifiesIt() {
        const QString clip = _clips.clip(6);
        addRow(clip, QStringLiteral("cid-42"));
        StdoutCapture log;
        VideoPlayerScreenState* shown =
            _host.open(clip, [](PlayRequest& request) { request.startPosition = 1500; });
        QVERIFY(shown);
        QTRY_VERIFY_WITH_TIMEOUT(shown->controller() && shown->controller()->isInitialized(),
                                 10000);
        QTRY_VERIFY(shown->controller()->isPlaying());
        QVERIFY(shown->controller()->position() >= 1500);
        QTRY_VERIFY_WITH_TIMEOUT(shown->position() >= 2500, 10000);

        const QString hash = sha256sum(clip);
        QTRY_COMPARE_WITH_TIMEOUT(shown->fileHash(), hash, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(column(clip, QStringLiteral("file_hash")).toString(), hash, 5000);
        QTRY_COMPARE(shown->knownContentId(), QStringLiteral("cid-42"));
        QCOMPARE(shown->captionFontSize(), 33.0);
        _host.window()->resize(800, 500);
        QTRY_COMPARE(shown->captionFontSize(), 18.0);

        const QStringList lines = log.lines();
        const QStringList opening{
            QStringLiteral("VideoPlayerScreen initialized with contentId: null"),
            QStringLiteral("contentID loaded from Cinema Tab: "),
            QStringLiteral("Attempting to initialize video at path: ") + clip,
            QStringLiteral("init called"),
            QStringLiteral("Hide timer started"),
        };
        QCOMPARE(lines.mid(0, opening.size()), opening);
        for (const QString& expected :
             {QStringLiteral("Controls key context is null, unable to measure controls height."),
              QStringLiteral("Preloading subtitle languages..."),
              QStringLiteral("Video Aspect Ratio: 1.3333333333333333 (160.0x120.0)"),
              QStringLiteral("Generating hash for file: ") + clip,
              QStringLiteral("Generated hash: ") + hash,
              QStringLiteral("Loaded contentID from database: cid-42")})
            QVERIFY2(lines.contains(expected), qPrintable(expected));
        QVERIFY(lines
                    .filter(QRegularExpression(
                        QStringLiteral("^VideoPlaybackComponent initialized in \\d+ ms$")))
                    .size() == 1);

        QVERIFY(_host.leave());
        const QStringList after = log.lines();
        QVERIFY(after.contains(QStringLiteral("VideoPlaybackComponent released")));
        QCOMPARE(after.last(), QStringLiteral("disposed ---------"));
        QTRY_VERIFY(column(clip, QStringLiteral("watch_time")).toInt() >= 2);
    }

    void theOpeningSeeksOnlyToAStartPositionPastZero_data() {
        QTest::addColumn<int>("startPosition");
        QTest::addColumn<int>("seeks");
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("negative") << -500 << 0;
        QTest::newRow("past zero") << 1500 << 1;
    }

    void theOpeningSeeksOnlyToAStartPositionPastZero() {
        QFETCH(int, startPosition);
        QFETCH(int, seeks);
        VideoPlayerScreenState* shown =
            _host.open(_clips.clip(4), [startPosition](PlayRequest& request) {
                request.startPosition = startPosition;
            });
        QVERIFY(shown);
        int seeksSeen = 0;
        QPointer<VideoPlaybackComponent> counted;
        const auto count = [&] {
            if (!shown->controller() || shown->controller() == counted)
                return;
            counted = shown->controller();
            QVERIFY(!counted->isInitialized());
            connect(counted, &VideoPlaybackComponent::seekingChanged, this, [&] {
                if (counted->isSeeking())
                    ++seeksSeen;
            });
        };
        count();
        connect(shown, &VideoPlayerScreenState::controllerChanged, this, count);
        QTRY_VERIFY_WITH_TIMEOUT(counted && counted->isPlaying() && !counted->isSeeking(), 10000);
        disconnect(shown, nullptr, this, nullptr);
        disconnect(counted, nullptr, this, nullptr);
        QCOMPARE(seeksSeen, seeks);
    }

    void watchTimeIsStoredInWholeSeconds() {
        const QString clip = _clips.clip(61, QStringLiteral("64x48"), 5);
        addRow(clip);
        QVERIFY(_host.openPlaying(clip));
        VideoPlayerScreenState* shown = state();
        shown->controller()->pause();
        shown->controller()->seekTo(59900);
        QCOMPARE(shown->position(), 59900);
        QVERIFY(_host.leave());
        QTRY_COMPARE(column(clip, QStringLiteral("watch_time")).toInt(), 59);
    }

    void aMissingFileShowsItsErrorAndKeepsTheWatchTime() {
        const QString missing = _clips.missingFile();
        addRow(missing, QVariant(), 120);
        QSignalSpy snacks(&SnackBarHelper::instance(), &SnackBarHelper::shown);
        StdoutCapture log;
        VideoPlayerScreenState* shown = _host.open(missing);
        QVERIFY(shown);
        QTRY_COMPARE(snacks.size(), 1);
        QCOMPARE(snacks.first().first().toString(),
                 QStringLiteral("Error loading video: Exception: Video file is not accessible at "
                                "path: ") +
                     missing);
        QVERIFY(!shown->controller());
        QTRY_VERIFY(log.text().contains(QStringLiteral("Error hashing file: Exception: ")));
        QVERIFY(item(QStringLiteral("loadingLogo"))->isVisible());
        QVERIFY(!item(QStringLiteral("chrome"))->isVisible());
        QVERIFY(_host.leave());
        QVERIFY(log.lines().contains(QStringLiteral("disposed ---------")));
        QTest::qWait(200);
        QCOMPARE(column(missing, QStringLiteral("watch_time")).toInt(), 120);
    }

    void unusableFilesStayInTheLoadingView_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << _clips.emptyFile();
        QTest::newRow("folder") << _clips.folder();
        QTest::newRow("text named .mp4") << _clips.textFileNamedMp4();
        QTest::newRow("truncated mp4") << _clips.truncatedClip();
    }

    void unusableFilesStayInTheLoadingView() {
        QFETCH(QString, path);
        Timing::setScale(50); // short snack bars, so each test sees its own
        QSignalSpy snacks(&SnackBarHelper::instance(), &SnackBarHelper::shown);
        VideoPlayerScreenState* shown = _host.open(path);
        QVERIFY(shown);
        QTRY_COMPARE_WITH_TIMEOUT(snacks.size(), 1, 10000);
        QVERIFY(
            snacks.first().first().toString().startsWith(QStringLiteral("Error loading video: ")));
        QVERIFY(!shown->controller() || !shown->controller()->isInitialized());
        QVERIFY(item(QStringLiteral("loadingLogo"))->isVisible());
        QVERIFY(!item(QStringLiteral("chrome"))->isVisible());
        QVERIFY(_host.leave());
    }

    void youTubeContentUrlGivesTheVideoIdAsHash() {
        const QString clip = _clips.clip(3);
        addRow(clip);
        StdoutCapture log;
        VideoPlayerScreenState* shown = _host.open(clip, [](PlayRequest& request) {
            request.contentUrl = QStringLiteral("https://youtu.be/Yt-id_42");
            request.contentId = QStringLiteral("given");
        });
        QVERIFY(shown);
        QTRY_COMPARE_WITH_TIMEOUT(column(clip, QStringLiteral("file_hash")).toString(),
                                  QStringLiteral("Yt-id_42"), 10000);
        QCOMPARE(shown->fileHash(), QStringLiteral("Yt-id_42"));
        QCOMPARE(shown->knownContentId(), QStringLiteral("given"));
        const QString text = log.text();
        QVERIFY(text.contains(QStringLiteral("Using YouTube video ID as hash: Yt-id_42")));
        QVERIFY(
            text.contains(QStringLiteral("VideoPlayerScreen initialized with contentId: given")));
        QVERIFY(!text.contains(QStringLiteral("Generating hash for file")));
    }

    void aLocalFileInAFolderNamedAfterYouTubeIsHashed() {
        const QString folder = _home->path() + QStringLiteral("/youtube.com");
        QVERIFY(QDir().mkpath(folder));
        const QString clip = folder + QStringLiteral("/clip.mp4");
        QVERIFY(QFile::copy(_clips.clip(3), clip));
        addRow(clip);
        VideoPlayerScreenState* shown = _host.open(clip, [&](PlayRequest& request) {
            request.contentUrl = QStringLiteral("local/") + clip;
        });
        QVERIFY(shown);
        QTRY_COMPARE_WITH_TIMEOUT(column(clip, QStringLiteral("file_hash")).toString(),
                                  sha256sum(clip), 10000);
        QVERIFY(_host.leave());
    }

    void chromeHidesAndComesBackOnMouseMovement() {
        Timing::setScale(20);
        QVERIFY(_host.openPlaying(_clips.clip(4)));
        VideoPlayerScreenState* shown = state();
        QTRY_VERIFY(!shown->controlsVisible() && shown->chromeOpacity() == 0.0);
        QVERIFY(!item(QStringLiteral("chrome"))->isEnabled());

        StdoutCapture log;
        QTest::mouseMove(_host.window(), QPoint(200, 200));
        QTest::mouseMove(_host.window(), QPoint(220, 210));
        QVERIFY(shown->controlsVisible());
        QVERIFY(log.lines().contains(QStringLiteral("Hide timer started")));
        QTRY_COMPARE(shown->chromeOpacity(), 1.0);
        QTRY_VERIFY(!shown->controlsVisible());

        // A tap on no control toggles the chrome.
        QTest::mouseMove(_host.window(), QPoint(400, 450));
        QTRY_VERIFY(!shown->controlsVisible());
        QTest::mouseClick(_host.window(), Qt::LeftButton, {}, QPoint(400, 450));
        QVERIFY(shown->controlsVisible());
        QTest::mouseClick(_host.window(), Qt::LeftButton, {}, QPoint(400, 450));
        QVERIFY(!shown->controlsVisible());
    }

    void chromeStaysWhileAPointerIsHeldOnIt() {
        Timing::setScale(20);
        QVERIFY(_host.openPlaying(_clips.clip(4)));
        VideoPlayerScreenState* shown = state();
        QQuickItem* slider = item(QStringLiteral("seekSlider"));
        const QPoint onSlider =
            slider->mapToScene(QPointF(slider->width() / 2, slider->height() / 2)).toPoint();
        QTest::mouseMove(_host.window(), onSlider);
        QTest::mouseMove(_host.window(), onSlider + QPoint(1, 0));
        QVERIFY(shown->controlsVisible());
        QTest::mousePress(_host.window(), Qt::LeftButton, {}, onSlider);
        QTest::qWait(Timing::current().chromeHide * 3);
        QVERIFY(shown->controlsVisible());
        QTest::mouseRelease(_host.window(), Qt::LeftButton, {}, onSlider);
        QVERIFY(shown->controlsVisible());
        QTRY_VERIFY(!shown->controlsVisible());
    }

    void sharedPiecesFollowTheWindow_data() {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<double>("buttonSide");
        QTest::newRow("wide") << 1000 << 50.0;
        QTest::newRow("narrow") << 400 << 30.0;
        QTest::newRow("tiny") << 100 << 15.0;
    }

    void sharedPiecesFollowTheWindow() {
        QFETCH(int, windowWidth);
        QFETCH(double, buttonSide);
        QQmlComponent component(&_host.engine());
        component.setData("import QtQuick\nimport Velo\n"
                          "Window { width: " +
                              QByteArray::number(windowWidth) +
                              "; height: 300; visible: true\n"
                              "  property alias button: button\n"
                              "  property alias bar: bar\n"
                              "  ResponsivePlayButton { id: button }\n"
                              "  CustomProgressBar { id: bar; y: 100; progress: 1.7 } }",
                          QUrl());
        std::unique_ptr<QObject> window(component.create());
        QVERIFY2(window, qPrintable(component.errorString()));
        auto* button = qvariant_cast<QQuickItem*>(window->property("button"));
        QCOMPARE(button->width(), buttonSide);
        QCOMPARE(button->height(), buttonSide);
        auto* bar = qvariant_cast<QQuickItem*>(window->property("bar"));
        QCOMPARE(bar->width(), 200.0);
        QCOMPARE(bar->height(), 12.0);
        auto* fill = bar->findChild<QQuickItem*>(QStringLiteral("fill"));
        QTRY_COMPARE(fill->width(), 200.0);
        bar->setProperty("progress", -0.5);
        QTRY_COMPARE(fill->width(), 0.0);
    }

    void centerButtonsSkipTenSecondsAtBothEnds() {
        QVERIFY(_host.openPlaying(_clips.clip(25, QStringLiteral("64x48"), 5)));
        VideoPlaybackComponent* player = state()->controller();
        player->pause();
        player->seekTo(7000);
        QTRY_COMPARE(item(QStringLiteral("timeText"))->property("text").toString(),
                     QStringLiteral("00:07 / 00:25"));
        _host.click(QStringLiteral("backwardButton"));
        QCOMPARE(player->position(), 0);
        player->seekTo(player->duration() - 4000);
        _host.click(QStringLiteral("forwardButton"));
        QCOMPARE(player->position(), player->duration());
        QTRY_VERIFY(!item(QStringLiteral("playPauseButton"))->property("pause").toBool());
        _host.click(QStringLiteral("playPauseButton"));
        QVERIFY(player->isPlaying());
        QCOMPARE(player->position(), 0);
        QVERIFY(!state()->userPaused());
        QTRY_VERIFY(item(QStringLiteral("playPauseButton"))->property("pause").toBool());
        _host.click(QStringLiteral("playPauseButton"));
        QVERIFY(!player->isPlaying());
    }

    void sliderSeeksOnceOnRelease() {
        QVERIFY(_host.openPlaying(_clips.clip(25, QStringLiteral("64x48"), 5)));
        VideoPlaybackComponent* player = state()->controller();
        player->pause();
        player->seekTo(0);
        QTRY_COMPARE(player->position(), 0);
        QQuickItem* slider = item(QStringLiteral("seekSlider"));
        QVERIFY(slider);
        const auto at = [&](double fraction) {
            return slider->mapToScene(QPointF(slider->width() * fraction, slider->height() / 2))
                .toPoint();
        };
        QTest::mousePress(_host.window(), Qt::LeftButton, {}, at(0.2));
        for (double fraction : {0.3, 0.5, 0.7}) {
            QTest::mouseMove(_host.window(), at(fraction));
            QCOMPARE(player->position(), 0);
        }
        QTest::mouseRelease(_host.window(), Qt::LeftButton, {}, at(0.7));
        const qint64 released = static_cast<qint64>(slider->property("value").toDouble());
        QVERIFY(released > player->duration() / 2);
        QCOMPARE(player->position(), released);
    }

    void exitDialogAnswers() {
        QVERIFY(_host.openPlaying(_clips.clip(4)));
        QObject* dialog = _host.root()->findChild<QObject*>(QStringLiteral("exitDialog"));
        QTest::keyClick(_host.window(), Qt::Key_Escape);
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("Confirmation"));
        _host.click(QStringLiteral("cancelButton"));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(depth(), 2);

        QTest::keyClick(_host.window(), Qt::Key_Escape);
        QTRY_VERIFY(dialog->property("opened").toBool());
        QTest::keyClick(_host.window(), Qt::Key_Escape); // closed without an answer: stays
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(depth(), 2);

        QTest::keyClick(_host.window(), Qt::Key_Escape);
        QTRY_VERIFY(dialog->property("opened").toBool());
        _host.click(QStringLiteral("confirmButton"));
        QTRY_COMPARE(depth(), 1);
    }

    void headerBackLeavesWithoutAsking() {
        QVERIFY(_host.openPlaying(_clips.clip(4)));
        _host.click(QStringLiteral("backIcon"));
        QTRY_COMPARE(depth(), 1);
    }

    void fileDeletedWhilePlaying() {
        const QString copy = _clips.path(QStringLiteral("deleted.mp4"));
        QVERIFY(QFile::copy(_clips.clip(6), copy));
        addRow(copy);
        QVERIFY(_host.openPlaying(copy));
        QTRY_VERIFY_WITH_TIMEOUT(state()->position() >= 1000, 10000);
        QVERIFY(QFile::remove(copy));
        QTest::qWait(1500);
        QVERIFY(_host.leave());
        QTRY_VERIFY(column(copy, QStringLiteral("watch_time")).toInt() >= 1);
    }
};

QTEST_MAIN(TestVideoPlayerScreen)
#include "test_video_player_screen.moc"
