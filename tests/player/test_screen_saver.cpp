// The screen saver is held off while a video plays on the player screen, and given back on pause
// and when the screen is left. Run under dbus-run-session (VELO_TEST_SESSION_BUS=1), the test
// serves the freedesktop ScreenSaver interface on that private bus and records the calls; run
// without a bus, playback goes on and the missing bus is logged.
#include "MediaClips.h"
#include "PlayerScreenHost.h"
#include "PlayerTestSupport.h"
#include "VideoPlaybackComponent.h"
#include "support/StdoutCapture.h"
#include "support/TempHome.h"

#include <QDBusConnection>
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
    PlayerScreenHost _host;
    bool _bus = qEnvironmentVariableIntValue("VELO_TEST_SESSION_BUS") == 1;

private slots:
    void initTestCase() {
        qputenv("VELO_LANGUAGES_BASE_URL", "http://127.0.0.1:9");
        _home = std::make_unique<TempHome>();
        registerHeadlessBackend();
        const QString error = _host.show(640, 480);
        QVERIFY2(error.isEmpty(), qPrintable(error));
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
        QVERIFY(_host.openPlaying(clip));
        if (!_bus) {
            QTRY_VERIFY(capture.lines().contains(
                QStringLiteral("Screen saver not held off: no session bus")));
            QTRY_VERIFY_WITH_TIMEOUT(_host.player()->position() >= 500, 10000);
            return;
        }
        QTRY_COMPARE(screenSaver.calls, QStringList{"Inhibit Velo -> 7"});

        _host.player()->pause();
        QTRY_COMPARE(screenSaver.calls, (QStringList{"Inhibit Velo -> 7", "UnInhibit 7"}));
        _host.player()->play();
        QTRY_COMPARE(screenSaver.calls.size(), 3);
        QCOMPARE(screenSaver.calls.last(), QStringLiteral("Inhibit Velo -> 8"));

        QVERIFY(_host.leave());
        QTRY_COMPARE(screenSaver.calls.size(), 4);
        QCOMPARE(screenSaver.calls.last(), QStringLiteral("UnInhibit 8"));
    }
};

QTEST_MAIN(TestScreenSaver)
#include "test_screen_saver.moc"
