// Shows a decoded frame in a real window: the test starts its own X server (Xvfb on a free display)
// and reads the window's pixels back. Xvfb offers no direct rendering, so the window draws with Qt
// Quick's software renderer; run with QSG_RHI_BACKEND=opengl, it draws with OpenGL through Mesa.
#include "QmlModule.h"
#include "VideoPlaybackComponent.h"
#include "player/MediaClips.h"
#include "player/PlayerTestSupport.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Links in the plugin of a statically built QML module, so that "import Velo" below can be
// resolved.
Q_IMPORT_QML_PLUGIN(VeloPlugin)

namespace {

// The clips go through YUV 4:2:0 and lossy H.264, so colours come back slightly shifted. A channel
// may be off by 39 but not by 40. Black against red differs by 255, so an unpainted window cannot
// match.
bool near(QColor actual, QColor expected) {
    return qAbs(actual.red() - expected.red()) < 40 &&
           qAbs(actual.green() - expected.green()) < 40 &&
           qAbs(actual.blue() - expected.blue()) < 40;
}

// The renderer Velo picks for an X server without direct rendering.
QSGRendererInterface::GraphicsApi expectedGraphicsApi() {
    // Only the variable's presence counts here: whatever its value, OpenGL is expected.
    if (qEnvironmentVariableIsSet("QSG_RHI_BACKEND") ||
        QFileInfo::exists(QStringLiteral("/dev/nvidiactl")))
        return QSGRendererInterface::OpenGL;
    return QSGRendererInterface::Software;
}

// A window of `size` filled by one VideoView, whose controller is the window's "controller".
std::unique_ptr<QObject> videoWindow(QQmlEngine& engine, QSize size) {
    QmlModule::prepare(engine);
    QQmlComponent component(&engine);
    // The alias lets a test set the view's controller through the window, without looking up the
    // view.
    component.setData(QStringLiteral("import QtQuick\nimport Velo\n"
                                     "Window { width: %1; height: %2; visible: true; "
                                     "color: 'black'\n"
                                     "  property alias controller: view.controller\n"
                                     "  VideoView { id: view; anchors.fill: parent } }")
                          .arg(size.width())
                          .arg(size.height())
                          .toUtf8(),
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    // create() gives null on a QML error. The warning prints the reason, and the caller's
    // QVERIFY(root) then fails the test.
    if (!root)
        qWarning("%s", qPrintable(component.errorString()));
    return root;
}

} // namespace

// Each test builds its own clips, engine and window, then attaches a player. Locals are destroyed
// in reverse order: the player goes before the window and the window before its engine, which is
// why the controller is cleared at the end of a test.
class TestVideoOnScreen : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs decodedFrameIsOnScreen once per row. Upright, (0.5, 0.25) of 320x240 is pixel
    // (160, 60), the middle of the upper half; in portrait, (0.25, 0.5) of 240x320 is (60, 160),
    // the middle of the left half.
    void decodedFrameIsOnScreen_data() {
        QTest::addColumn<int>("rotation");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPointF>("redAt");
        QTest::addColumn<QPointF>("blueAt");
        // Points as fractions of the window.
        QTest::newRow("upright") << 0 << QSize(320, 240) << QPointF(0.5, 0.25)
                                 << QPointF(0.5, 0.75);
        // A phone's portrait clip: the tag turns it a quarter to the left, red top to the left.
        QTest::newRow("tagged portrait")
            << 90 << QSize(240, 320) << QPointF(0.25, 0.5) << QPointF(0.75, 0.5);
    }

    void decodedFrameIsOnScreen() {
        QFETCH(int, rotation);
        QFETCH(QSize, window);
        QFETCH(QPointF, redAt);
        QFETCH(QPointF, blueAt);
        QVERIFY(QGuiApplication::platformName() == QLatin1String("xcb"));
        MediaClips clips;
        QString clip = clips.twoColourClip(QStringLiteral("red"), QStringLiteral("blue"), 3,
                                           QStringLiteral("320x240"));
        if (rotation)
            clip = clips.rotated(clip, rotation);

        QQmlEngine engine;
        std::unique_ptr<QObject> root = videoWindow(engine, window);
        QVERIFY(root);
        auto* shown = qobject_cast<QQuickWindow*>(root.get());
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QTRY_COMPARE(shown->rendererInterface()->graphicsApi(), expectedGraphicsApi());

        VideoPlaybackComponent player(clip);
        shown->setProperty("controller", QVariant::fromValue(&player));
        QCOMPARE(errorOf(player.initialize()), QString());
        // The stored frames are 320x240 in both rows, so the 90 degree row passes only if the
        // player reports the turned size, 240x320.
        QCOMPARE(QSize(player.frameWidth(), player.frameHeight()), window);

        const auto at = [](const QImage& image, QPointF fraction) {
            return image.pixelColor(int(image.width() * fraction.x()),
                                    int(image.height() * fraction.y()));
        };
        QImage shot;
        // Each try grabs a new picture, since the first frame may appear some time after
        // initialize(). The last grab stays in shot for the blue check. The outer parentheses keep
        // the comma inside one macro argument.
        QTRY_VERIFY_WITH_TIMEOUT((shot = shown->grabWindow(), near(at(shot, redAt), Qt::red)),
                                 10000);
        QVERIFY(near(at(shot, blueAt), Qt::blue));
        shown->setProperty("controller", QVariant());
    }

    // The view and its renderer stay with the engine when it opens the next file.
    void theViewDrawsTheNextFile() {
        QVERIFY(QGuiApplication::platformName() == QLatin1String("xcb"));
        MediaClips clips;
        QQmlEngine engine;
        std::unique_ptr<QObject> root = videoWindow(engine, QSize(320, 240));
        QVERIFY(root);
        auto* shown = qobject_cast<QQuickWindow*>(root.get());
        QVERIFY(QTest::qWaitForWindowExposed(shown));

        VideoPlaybackComponent player(clips.twoColourClip(
            QStringLiteral("red"), QStringLiteral("blue"), 3, QStringLiteral("320x240")));
        shown->setProperty("controller", QVariant::fromValue(&player));
        QCOMPARE(errorOf(player.initialize()), QString());
        const auto top = [shown] { return shown->grabWindow().pixelColor(160, 60); };
        QTRY_VERIFY_WITH_TIMEOUT(near(top(), Qt::red), 10000);

        // The controller stays attached, so the same view must go from red to the new clip.
        QCOMPARE(
            errorOf(player.load(clips.twoColourClip(
                QStringLiteral("lime"), QStringLiteral("yellow"), 3, QStringLiteral("320x240")))),
            QString());
        // The old frame may still be showing when load() returns, hence the retry. ffmpeg's "lime"
        // is (0, 255, 0), the same as Qt::green; its "green" is darker and would miss by 127.
        QTRY_VERIFY_WITH_TIMEOUT(near(top(), Qt::green), 10000);
        QVERIFY(near(shown->grabWindow().pixelColor(160, 180), Qt::yellow));
        shown->setProperty("controller", QVariant());
    }
};

int main(int argc, char* argv[]) {
    QProcess xvfb;
    // Only the error channel is forwarded; standard output stays a pipe, because the display
    // number is read from it.
    xvfb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With -displayfd 1 the server picks a free display itself and writes its number to standard
    // output once it is ready.
    xvfb.start(QStringLiteral("Xvfb"),
               {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("640x480x24")});
    if (!xvfb.waitForReadyRead(20000)) {
        fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    // An output line "99" becomes the display ":99"; trimmed() drops the newline. Both variables
    // must be set before QGuiApplication is constructed, which reads them.
    qputenv("DISPLAY", ":" + xvfb.readLine().trimmed());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int status = 0;
    {
        // The inner block destroys the application, and with it the X connection, before the
        // server is stopped.
        QGuiApplication app(argc, argv);
        registerHeadlessBackend();
        TestVideoOnScreen test;
        status = QTest::qExec(&test, argc, argv);
    }
    xvfb.terminate();
    xvfb.waitForFinished();
    return status;
}

#include "test_video_on_screen.moc"
