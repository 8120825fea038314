// The screen saver is held off while a video plays on the player screen, and given back on pause
// and when the screen is left. Run under dbus-run-session (VELO_TEST_SESSION_BUS=1), the test
// serves the freedesktop ScreenSaver interface on that private bus and records the calls; run
// without a bus, playback goes on and the missing bus is logged.
#include "MediaClips.h"
#include "NavigationManager.h"
#include "PlayerTestSupport.h"
#include "VideoPlayerScreenState.h"
#include "support/StdoutCapture.h"
#include "support/TempHome.h"

#include <QDBusConnection>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(VeloPlugin)

class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    QStringList calls;

public slots:
    uint Inhibit(const QString& application, const QString&) {
        calls << QStringLiteral("Inhibit %1 -> %2").arg(application).arg(_nextCookie);
        return _nextCookie++;
    }
    void UnInhibit(uint cookie) { calls << QStringLiteral("UnInhibit %1").arg(cookie); }

private:
    uint _nextCookie = 7;
};

class TestScreenSaver : public QObject {
    Q_OBJECT

    std::unique_ptr<TempHome> _home;
    MediaClips _clips;
    QQmlEngine _engine;
    std::unique_ptr<QObject> _root;
    QObject* _stack = nullptr;
    bool _bus = qEnvironmentVariableIntValue("VELO_TEST_SESSION_BUS") == 1;

    int depth() const { return _stack->property("depth").toInt(); }

    VideoPlaybackComponent* player() const {
        auto* screen = qvariant_cast<QQuickItem*>(_stack->property("currentItem"));
        auto* state = screen->findChild<VideoPlayerScreenState*>(QStringLiteral("screenState"));
        return state ? state->controller() : nullptr;
    }

private slots:
    void initTestCase() {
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
    width: 640; height: 480; visible: true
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
        QVERIFY(QTest::qWaitForWindowExposed(qobject_cast<QQuickWindow*>(_root.get())));
        _stack = _root->findChild<QObject*>(QStringLiteral("stack"));
    }

    void playingHoldsTheScreenSaverOffUntilPauseAndLeave() {
        FakeScreenSaver screenSaver;
        if (_bus) {
            QDBusConnection bus = QDBusConnection::sessionBus();
            QVERIFY(bus.isConnected());
            QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
            QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &screenSaver,
                                       QDBusConnection::ExportAllSlots));
        }
        StdoutCapture capture;
        const QString clip = _clips.clip(20);
        NavigationManager::instance().pushScreen(
            QUrl(QStringLiteral("qrc:/Velo/qml/player/VideoPlayerScreen.qml")),
            {{QStringLiteral("title"), QStringLiteral("A clip")},
             {QStringLiteral("path"), clip},
             {QStringLiteral("contentUrl"), QStringLiteral("local/") + clip}});
        QTRY_VERIFY_WITH_TIMEOUT(depth() == 2 && player() && player()->isPlaying(), 10000);
        if (!_bus) {
            QTRY_VERIFY(capture.lines().contains(
                QStringLiteral("Screen saver not held off: no session bus")));
            QTRY_VERIFY_WITH_TIMEOUT(player()->position() >= 500, 10000);
            return;
        }
        QTRY_COMPARE(screenSaver.calls, QStringList{"Inhibit Velo -> 7"});

        player()->pause();
        QTRY_COMPARE(screenSaver.calls, (QStringList{"Inhibit Velo -> 7", "UnInhibit 7"}));
        player()->play();
        QTRY_COMPARE(screenSaver.calls.size(), 3);
        QCOMPARE(screenSaver.calls.last(), QStringLiteral("Inhibit Velo -> 8"));

        NavigationManager::instance().popScreen();
        QTRY_COMPARE(depth(), 1);
        QTRY_COMPARE(screenSaver.calls.size(), 4);
        QCOMPARE(screenSaver.calls.last(), QStringLiteral("UnInhibit 8"));
    }
};

QTEST_MAIN(TestScreenSaver)
#include "test_screen_saver.moc"
