#include "MediaClips.h"
#include "NavigationManager.h"
#include "PlayerTestSupport.h"
#include "SnackBarHelper.h"
#include "Timing.h"
#include "VideoHistoryDatabaseHelper.h"
#include "VideoPlayerScreenState.h"
#include "support/StdoutCapture.h"
#include "support/TaskRunner.h"
#include "support/TempHome.h"

#include <QFile>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(VeloPlugin)

namespace {

const QUrl screenUrl(QStringLiteral("qrc:/Velo/qml/player/VideoPlayerScreen.qml"));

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
    QQmlEngine _engine;
    std::unique_ptr<QObject> _root;
    QQuickWindow* _window = nullptr;
    QObject* _stack = nullptr;

    int depth() const { return _stack->property("depth").toInt(); }

    QQuickItem* screen() const {
        return qvariant_cast<QQuickItem*>(_stack->property("currentItem"));
    }

    VideoPlayerScreenState* state() const {
        return screen()->findChild<VideoPlayerScreenState*>(QStringLiteral("screenState"));
    }

    QQuickItem* item(const QString& name) const { return _root->findChild<QQuickItem*>(name); }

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

    // Pushes the screen the way the other screens do and waits for it.
    VideoPlayerScreenState* open(const QString& path, const QVariantMap& extra = {}) {
        QVariantMap properties{{QStringLiteral("title"), QStringLiteral("A clip")},
                               {QStringLiteral("path"), path},
                               {QStringLiteral("contentUrl"), QStringLiteral("local/") + path}};
        properties.insert(extra);
        NavigationManager::instance().pushScreen(screenUrl, properties);
        if (!QTest::qWaitFor([&] { return depth() == 2; }, 5000))
            return nullptr;
        return state();
    }

    bool openPlaying(const QString& path, const QVariantMap& extra = {}) {
        VideoPlayerScreenState* shown = open(path, extra);
        return shown &&
               QTest::qWaitFor(
                   [&] { return shown->controller() && shown->controller()->isPlaying(); }, 10000);
    }

    bool leave() {
        NavigationManager::instance().popScreen();
        return QTest::qWaitFor([&] { return depth() == 1; }, 5000);
    }

    void click(const QString& name) {
        QQuickItem* target = item(name);
        QVERIFY2(target, qPrintable(name));
        QTest::mouseClick(
            _window, Qt::LeftButton, {},
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }

private slots:
    void initTestCase() {
        // Nothing listens there: the caption languages preload fails at once.
        qputenv("VELO_LANGUAGES_BASE_URL", "http://127.0.0.1:9");
        _home = std::make_unique<TempHome>();
        registerHeadlessBackend();
        _engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent host(&_engine);
        host.setData(R"(
import QtQuick
import QtQuick.Controls.Basic
import Velo
ApplicationWindow {
    width: 800; height: 600; visible: true
    StackView {
        id: stack
        objectName: "stack"
        anchors.fill: parent
        initialItem: Item {}
    }
    Connections {
        target: NavigationManager
        function onPushRequested(screen, properties) { stack.push(screen, properties, StackView.Immediate) }
        function onPopRequested() { if (stack.depth > 1) stack.pop(StackView.Immediate) }
    }
})",
                     QUrl());
        _root.reset(host.create());
        QVERIFY2(_root, qPrintable(host.errorString()));
        _window = qobject_cast<QQuickWindow*>(_root.get());
        QVERIFY(QTest::qWaitForWindowExposed(_window));
        _stack = _root->findChild<QObject*>(QStringLiteral("stack"));
    }

    void cleanup() {
        Timing::setScale(1.0);
        if (depth() > 1)
            QVERIFY(leave());
        _window->resize(800, 600);
        _window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(_window));
    }

    void playsTheClipAndIdentifiesIt() {
        const QString clip = _clips.clip(6);
        addRow(clip, QStringLiteral("cid-42"));
        StdoutCapture log;
        VideoPlayerScreenState* shown = open(clip, {{QStringLiteral("startPosition"), 1500}});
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
        _window->resize(800, 500);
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

        QVERIFY(leave());
        const QStringList after = log.lines();
        QVERIFY(after.contains(QStringLiteral("VideoPlaybackComponent released")));
        QCOMPARE(after.last(), QStringLiteral("disposed ---------"));
        QTRY_VERIFY(column(clip, QStringLiteral("watch_time")).toInt() >= 2);
    }

    void watchTimeIsStoredInWholeSeconds() {
        const QString clip = _clips.clip(61, QStringLiteral("64x48"), 5);
        addRow(clip);
        QVERIFY(openPlaying(clip));
        VideoPlayerScreenState* shown = state();
        shown->controller()->pause();
        shown->controller()->seekTo(59900);
        QCOMPARE(shown->position(), 59900);
        QVERIFY(leave());
        QTRY_COMPARE(column(clip, QStringLiteral("watch_time")).toInt(), 59);
    }

    void aMissingFileShowsItsErrorAndKeepsTheWatchTime() {
        const QString missing = _clips.missingFile();
        addRow(missing, QVariant(), 120);
        QSignalSpy snacks(&SnackBarHelper::instance(), &SnackBarHelper::shown);
        StdoutCapture log;
        VideoPlayerScreenState* shown = open(missing);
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
        QVERIFY(leave());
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
        VideoPlayerScreenState* shown = open(path);
        QVERIFY(shown);
        QTRY_COMPARE_WITH_TIMEOUT(snacks.size(), 1, 10000);
        QVERIFY(
            snacks.first().first().toString().startsWith(QStringLiteral("Error loading video: ")));
        QVERIFY(!shown->controller() || !shown->controller()->isInitialized());
        QVERIFY(item(QStringLiteral("loadingLogo"))->isVisible());
        QVERIFY(!item(QStringLiteral("chrome"))->isVisible());
        QVERIFY(leave());
    }

    void youTubeContentUrlGivesTheVideoIdAsHash() {
        const QString clip = _clips.clip(3);
        addRow(clip);
        StdoutCapture log;
        VideoPlayerScreenState* shown =
            open(clip, {{QStringLiteral("contentUrl"), QStringLiteral("https://youtu.be/Yt-id_42")},
                        {QStringLiteral("contentId"), QStringLiteral("given")}});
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

    void chromeHidesAndComesBackOnMouseMovement() {
        Timing::setScale(20);
        QVERIFY(openPlaying(_clips.clip(4)));
        VideoPlayerScreenState* shown = state();
        QTRY_VERIFY(!shown->controlsVisible() && shown->chromeOpacity() == 0.0);
        QVERIFY(!item(QStringLiteral("chrome"))->isEnabled());

        StdoutCapture log;
        QTest::mouseMove(_window, QPoint(200, 200));
        QTest::mouseMove(_window, QPoint(220, 210));
        QVERIFY(shown->controlsVisible());
        QVERIFY(log.lines().contains(QStringLiteral("Hide timer started")));
        QTRY_COMPARE(shown->chromeOpacity(), 1.0);
        QTRY_VERIFY(!shown->controlsVisible());

        // A tap on no control toggles the chrome.
        QTest::mouseMove(_window, QPoint(400, 450));
        QTRY_VERIFY(!shown->controlsVisible());
        QTest::mouseClick(_window, Qt::LeftButton, {}, QPoint(400, 450));
        QVERIFY(shown->controlsVisible());
        QTest::mouseClick(_window, Qt::LeftButton, {}, QPoint(400, 450));
        QVERIFY(!shown->controlsVisible());
    }

    void chromeStaysWhileAPointerIsHeldOnIt() {
        Timing::setScale(20);
        QVERIFY(openPlaying(_clips.clip(4)));
        VideoPlayerScreenState* shown = state();
        QQuickItem* slider = item(QStringLiteral("seekSlider"));
        const QPoint onSlider =
            slider->mapToScene(QPointF(slider->width() / 2, slider->height() / 2)).toPoint();
        QTest::mouseMove(_window, onSlider);
        QTest::mouseMove(_window, onSlider + QPoint(1, 0));
        QVERIFY(shown->controlsVisible());
        QTest::mousePress(_window, Qt::LeftButton, {}, onSlider);
        QTest::qWait(Timing::current().chromeHide * 3);
        QVERIFY(shown->controlsVisible());
        QTest::mouseRelease(_window, Qt::LeftButton, {}, onSlider);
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
        QQmlComponent component(&_engine);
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
        QVERIFY(openPlaying(_clips.clip(25, QStringLiteral("64x48"), 5)));
        VideoPlaybackComponent* player = state()->controller();
        player->pause();
        player->seekTo(7000);
        QTRY_COMPARE(item(QStringLiteral("timeText"))->property("text").toString(),
                     QStringLiteral("00:07 / 00:25"));
        click(QStringLiteral("backwardButton"));
        QCOMPARE(player->position(), 0);
        player->seekTo(player->duration() - 4000);
        click(QStringLiteral("forwardButton"));
        QCOMPARE(player->position(), player->duration());
        QTRY_VERIFY(!item(QStringLiteral("playPauseButton"))->property("pause").toBool());
        click(QStringLiteral("playPauseButton"));
        QVERIFY(player->isPlaying());
        QCOMPARE(player->position(), 0);
        QVERIFY(!state()->userPaused());
        QTRY_VERIFY(item(QStringLiteral("playPauseButton"))->property("pause").toBool());
        click(QStringLiteral("playPauseButton"));
        QVERIFY(!player->isPlaying());
    }

    void sliderSeeksOnceOnRelease() {
        QVERIFY(openPlaying(_clips.clip(25, QStringLiteral("64x48"), 5)));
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
        QTest::mousePress(_window, Qt::LeftButton, {}, at(0.2));
        for (double fraction : {0.3, 0.5, 0.7}) {
            QTest::mouseMove(_window, at(fraction));
            QCOMPARE(player->position(), 0);
        }
        QTest::mouseRelease(_window, Qt::LeftButton, {}, at(0.7));
        const qint64 released = static_cast<qint64>(slider->property("value").toDouble());
        QVERIFY(released > player->duration() / 2);
        QCOMPARE(player->position(), released);
    }

    void exitDialogAnswers() {
        QVERIFY(openPlaying(_clips.clip(4)));
        QObject* dialog = _root->findChild<QObject*>(QStringLiteral("exitDialog"));
        QTest::keyClick(_window, Qt::Key_Escape);
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("Confirmation"));
        click(QStringLiteral("cancelButton"));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(depth(), 2);

        QTest::keyClick(_window, Qt::Key_Escape);
        QTRY_VERIFY(dialog->property("opened").toBool());
        QTest::keyClick(_window, Qt::Key_Escape); // closed without an answer: stays
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(depth(), 2);

        QTest::keyClick(_window, Qt::Key_Escape);
        QTRY_VERIFY(dialog->property("opened").toBool());
        click(QStringLiteral("confirmButton"));
        QTRY_COMPARE(depth(), 1);
    }

    void headerBackLeavesWithoutAsking() {
        QVERIFY(openPlaying(_clips.clip(4)));
        click(QStringLiteral("backIcon"));
        QTRY_COMPARE(depth(), 1);
    }

    void fileDeletedWhilePlaying() {
        const QString copy = _clips.path(QStringLiteral("deleted.mp4"));
        QVERIFY(QFile::copy(_clips.clip(6), copy));
        addRow(copy);
        QVERIFY(openPlaying(copy));
        QTRY_VERIFY_WITH_TIMEOUT(state()->position() >= 1000, 10000);
        QVERIFY(QFile::remove(copy));
        QTest::qWait(1500);
        QVERIFY(leave());
        QTRY_VERIFY(column(copy, QStringLiteral("watch_time")).toInt() >= 1);
    }
};

QTEST_MAIN(TestVideoPlayerScreen)
#include "test_video_player_screen.moc"
