// Shows a decoded frame in a real window drawn with OpenGL: the test starts its own X server
// (Xvfb on a free display) and reads the window's pixels back.
#include "MediaClips.h"
#include "PlayerTestSupport.h"
#include "player/VideoPlaybackComponent.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Keeps the statically linked plugin in the program; the QML below imports Velo from it.
Q_IMPORT_QML_PLUGIN(VeloPlugin)

namespace {

// Video coding and colour conversion shift pure colours a little, so each channel may differ by up
// to 39.
bool near(QColor actual, QColor expected) {
    return qAbs(actual.red() - expected.red()) < 40 &&
           qAbs(actual.green() - expected.green()) < 40 &&
           qAbs(actual.blue() - expected.blue()) < 40;
}

} // namespace

class TestVideoOnScreen : public QObject {
    Q_OBJECT

private slots:
    void decodedFrameIsOnScreen() {
        QVERIFY(QGuiApplication::platformName() == QLatin1String("xcb"));
        MediaClips clips;
        // Two colours, one above the other, show a picture that is upside down or only one flat
        // colour, which a single colour could not.
        const QString clip = clips.twoColourClip(QStringLiteral("red"), QStringLiteral("blue"), 3,
                                                 QStringLiteral("320x240"));

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        // The alias makes the view's controller a property of the window, so that the test can set
        // it from C++.
        component.setData("import QtQuick\nimport Velo\n"
                          "Window { width: 320; height: 240; visible: true; color: 'black'\n"
                          "  property alias controller: view.controller\n"
                          "  VideoView { id: view; anchors.fill: parent } }",
                          QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto* window = qobject_cast<QQuickWindow*>(root.get());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // A software renderer could show the same colours, so the test insists on OpenGL.
        QTRY_VERIFY(window->rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL);

        VideoPlaybackComponent player(clip);
        window->setProperty("controller", QVariant::fromValue(&player));
        QCOMPARE(errorOf(player.initialize()), QString());

        QImage shot;
        // The comma expression takes a new picture at each try, until the middle of the upper half
        // is red.
        QTRY_VERIFY_WITH_TIMEOUT(
            (shot = window->grabWindow(),
             near(shot.pixelColor(shot.width() / 2, shot.height() / 4), Qt::red)),
            10000);
        QVERIFY(near(shot.pixelColor(shot.width() / 2, shot.height() * 3 / 4), Qt::blue));
        // The player is destroyed before the window, so the view has to let go of it first.
        window->setProperty("controller", QVariant());
    }
};

// Written by hand because the X server must be running before QGuiApplication connects to it.
int main(int argc, char* argv[]) {
    QProcess xvfb;
    xvfb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    xvfb.start(QStringLiteral("Xvfb"),
               {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("640x480x24")});
    // With -displayfd 1 Xvfb picks a free display and writes its number to standard output once it
    // is ready.
    if (!xvfb.waitForReadyRead(20000)) {
        fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    qputenv("DISPLAY", ":" + xvfb.readLine().trimmed());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int status = 0;
    {
        // The block destroys the application, and with it the connection, before the X server is
        // stopped.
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
