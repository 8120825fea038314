// The desktop's media controls reach the player screen over D-Bus while it is shown. Run under
// dbus-run-session (VELO_TEST_SESSION_BUS=1), the test talks to the player from a second
// connection to that private bus, as a desktop's media applet would; run without a bus, the
// player plays on and the missing bus is logged.
#include "MediaClips.h"
#include "PlayerScreenHost.h"
#include "PlayerTestSupport.h"
#include "VideoHistoryDatabaseHelper.h"
#include "VideoPlaybackComponent.h"
#include "VideoPlayerScreenState.h"
#include "support/StdoutCapture.h"
#include "support/TaskRunner.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(VeloPlugin)

namespace {

const QString preferredName = QStringLiteral("org.mpris.MediaPlayer2.velo");
const QString objectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString rootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

} // namespace

// What the player announces on the bus.
class BusSignals : public QObject {
    Q_OBJECT

public:
    QList<qlonglong> seeked;
    // One map for each signal received, kept whole, so that a search through the list also shows
    // what was announced together.
    QList<QVariantMap> changes;

public slots:
    void onSeeked(qlonglong position) { seeked << position; }
    void onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                             const QStringList&) {
        // The signal names the interface whose properties changed; changes on other interfaces are
        // dropped.
        if (interface == playerInterface)
            changes << changed;
    }
};

class TestMpris : public QObject {
    Q_OBJECT

    std::unique_ptr<TempHome> _home;
    MediaClips _clips;
    PlayerScreenHost _host;
    // An unset or non-numeric variable reads as 0, so the bus is used only on request. Without it
    // _desktop stays empty, and the helpers that use it must not be called.
    bool _bus = qEnvironmentVariableIntValue("VELO_TEST_SESSION_BUS") == 1;
    // The desktop's side: a connection of its own, so every call really crosses the bus.
    std::optional<QDBusConnection> _desktop;
    // The bus name that calls are sent to; the second case points it at the instance name and then
    // back.
    QString _service = preferredName;

    QDBusMessage call(const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) {
        // A refused call, or one left unanswered for five seconds, comes back as an error message
        // and not as an exception, so callers that care check the reply's type.
        QDBusMessage message =
            QDBusMessage::createMethodCall(_service, objectPath, interface, method);
        message.setArguments(arguments);
        // The player answers on this thread: wait with its event loop running.
        return _desktop->call(message, QDBus::BlockWithGui, 5000);
    }

    QVariant property(const QString& interface, const QString& name) {
        const QDBusMessage reply = call(QStringLiteral("org.freedesktop.DBus.Properties"),
                                        QStringLiteral("Get"), {interface, name});
        // An invalid QVariant stands for a failed read, so a comparison with the expected value
        // fails without touching the missing argument.
        if (reply.type() != QDBusMessage::ReplyMessage)
            return QVariant();
        // Get wraps the value in a D-Bus variant, which has to be taken off first.
        return qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant();
    }

    QVariantMap metadata() {
        // The map arrives still marshalled inside the variant; qdbus_cast unpacks it, where a
        // plain toMap() would give an empty one.
        return qdbus_cast<QVariantMap>(property(playerInterface, QStringLiteral("Metadata")));
    }

    bool registered(const QString& name) const {
        // This asks the bus itself and not the player, so it also answers once the player has let
        // go of the name.
        return _desktop->interface()->isServiceRegistered(name).value();
    }

private slots:
    void initTestCase() {
        // Keeps language requests on this machine; set before the window and its screens exist.
        qputenv("VELO_LANGUAGES_BASE_URL", "http://127.0.0.1:9");
        _home = std::make_unique<TempHome>();
        registerHeadlessBackend();
        const QString error = _host.show(640, 480);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        if (_bus) {
            _desktop = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                     QStringLiteral("desktop"));
            QVERIFY(_desktop->isConnected());
        }
    }

    void cleanup() {
        // A failed check returns from the case early and leaves its screen up. A depth above 1
        // means one is still there, and it is popped so that the next case starts from the first
        // page.
        if (_host.depth() > 1)
            QVERIFY(_host.leave());
    }

    void theDesktopReadsAndDrivesTheShownPlayer() {
        StdoutCapture capture;
        const QString clip = _clips.clip(20);
        const QString thumbnail = _clips.path(QStringLiteral("thumbnail.jpg"));
        QFile thumbnailFile(thumbnail);
        QVERIFY(thumbnailFile.open(QIODevice::WriteOnly));
        // The file stays empty, since the test compares its URL and never its picture.
        thumbnailFile.close();
        // The row has to be stored before the screen opens: its thumbnail is what mpris:artUrl is
        // expected to name.
        awaitTask(VideoHistoryDatabaseHelper::instance().insertVideo(
            HistoryRecord{{QStringLiteral("title"), QStringLiteral("A clip")},
                          {QStringLiteral("duration"), 20},
                          {QStringLiteral("path"), clip},
                          {QStringLiteral("thumbnail"), thumbnail},
                          {QStringLiteral("isVideo"), 1}}));
        QVERIFY(_host.openPlaying(clip));
        VideoPlaybackComponent* player = _host.player();
        if (!_bus) {
            QTRY_VERIFY(capture.lines().contains(
                QStringLiteral("Media controls not offered: no session bus")));
            // Half a second of progress shows that the missing bus did not hold up playback.
            QTRY_VERIFY_WITH_TIMEOUT(player->position() >= 500, 10000);
            return;
        }
        QVERIFY(registered(preferredName));
        BusSignals announced;
        // Subscribed after the screen has opened, so what the player announced while starting is
        // not recorded.
        QVERIFY(_desktop->connect(_service, objectPath, playerInterface, QStringLiteral("Seeked"),
                                  &announced, SLOT(onSeeked(qlonglong))));
        QVERIFY(_desktop->connect(_service, objectPath,
                                  QStringLiteral("org.freedesktop.DBus.Properties"),
                                  QStringLiteral("PropertiesChanged"), &announced,
                                  SLOT(onPropertiesChanged(QString, QVariantMap, QStringList))));

        QCOMPARE(property(rootInterface, QStringLiteral("Identity")).toString(),
                 QStringLiteral("Velo"));
        QCOMPARE(property(rootInterface, QStringLiteral("DesktopEntry")).toString(),
                 QStringLiteral("com.korvane.Velo"));
        QCOMPARE(property(playerInterface, QStringLiteral("PlaybackStatus")).toString(),
                 QStringLiteral("Playing"));
        // The artwork may be added after playback has begun, so it is awaited before the map is
        // read as a whole.
        QTRY_VERIFY(metadata().contains(QStringLiteral("mpris:artUrl")));
        const QVariantMap track = metadata();
        QCOMPARE(track.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("A clip"));
        // MPRIS counts in microseconds and the player in milliseconds: 20 s is 20000 here and
        // 20'000'000 on the bus.
        QCOMPARE(track.value(QStringLiteral("mpris:length")).toLongLong(),
                 player->duration() * 1000);
        // The comparison above would also hold if both lengths were zero; this bound rules that
        // out.
        QVERIFY(track.value(QStringLiteral("mpris:length")).toLongLong() >= 19'000'000);
        QCOMPARE(track.value(QStringLiteral("mpris:artUrl")).toString(),
                 QUrl::fromLocalFile(thumbnail).toString());
        const auto trackId =
            qvariant_cast<QDBusObjectPath>(track.value(QStringLiteral("mpris:trackid")));
        QVERIFY(!trackId.path().isEmpty());

        QCOMPARE(call(playerInterface, QStringLiteral("PlayPause")).type(),
                 QDBusMessage::ReplyMessage);
        // The reply comes after the player has handled the call, so its state can be checked
        // without waiting.
        QVERIFY(!player->isPlaying());
        QCOMPARE(property(playerInterface, QStringLiteral("PlaybackStatus")).toString(),
                 QStringLiteral("Paused"));
        // contains() compares whole maps, so the status must be announced with no other property
        // beside it.
        QTRY_VERIFY(announced.changes.contains(
            QVariantMap{{QStringLiteral("PlaybackStatus"), QStringLiteral("Paused")}}));

        // A seek is reported once the engine shows the new position, which may round to a frame.
        const auto near = [](qlonglong microseconds, qint64 milliseconds) {
            // Compares a bus time with a player time, allowing 100 ms: 7'040'000 is near 7000,
            // being 40'000 microseconds off.
            return qAbs(microseconds - milliseconds * 1000) <= 100'000;
        };
        // Earlier reports are dropped, so that the counts of 1 and 2 below are the two seeks made
        // here.
        announced.seeked.clear();
        QTRY_VERIFY(!player->isSeeking());
        // The video is paused, so the difference between the two positions comes from the seek and
        // not from playback.
        const qint64 before = player->position();
        // Seek takes an offset, so 5'000'000 microseconds must move the position on by about 5000
        // ms.
        call(playerInterface, QStringLiteral("Seek"), {qlonglong(5'000'000)});
        const qint64 after = player->position();
        QVERIFY2(qAbs(after - before - 5000) <= 300, qPrintable(QString::number(after - before)));
        QTRY_COMPARE(announced.seeked.size(), 1);
        QVERIFY(near(announced.seeked.first(), after));
        QVERIFY(near(property(playerInterface, QStringLiteral("Position")).toLongLong(), after));

        // SetPosition takes an absolute time and the track it is meant for. The id is passed as an
        // object path, because a plain string would give the call a different D-Bus signature.
        call(playerInterface, QStringLiteral("SetPosition"),
             {QVariant::fromValue(trackId), qlonglong(2'000'000)});
        QCOMPARE(player->position(), 2000);
        QTRY_COMPARE(announced.seeked.size(), 2);
        QVERIFY(near(announced.seeked.last(), 2000));
        call(playerInterface, QStringLiteral("SetPosition"),
             {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/other/Track"))),
              qlonglong(9'000'000)});
        // A position for another track must be ignored: still about 2 s, not 9 s. The position is
        // multiplied because near() takes microseconds first.
        QVERIFY(near(player->position() * 1000, 2000));

        call(playerInterface, QStringLiteral("Play"));
        QVERIFY(player->isPlaying());
        // The call gets an ordinary reply although nothing is opened; the refusal shows in the
        // log.
        QCOMPARE(call(playerInterface, QStringLiteral("OpenUri"),
                      {QStringLiteral("file:///elsewhere.mp4")})
                     .type(),
                 QDBusMessage::ReplyMessage);
        QVERIFY(capture.lines().contains(
            QStringLiteral("Media controls: not opening file:///elsewhere.mp4, the player plays "
                           "from the library only")));

        QVERIFY(_host.leave());
        // The next case claims this name for itself, so the player has to have released it.
        QTRY_VERIFY(!registered(preferredName));
    }

    // Another Velo holds the name: this one answers under a name of its own.
    void aTakenNameGivesAnInstanceName() {
        if (!_bus)
            QSKIP("needs a session bus");
        QVERIFY(_desktop->registerService(preferredName));
        // The player runs in the test's own process, so its id completes the name: process 1234
        // would give a name ending in ".instance1234".
        _service = preferredName + QStringLiteral(".instance") +
                   QString::number(QCoreApplication::applicationPid());
        QVERIFY(_host.openPlaying(_clips.clip(4)));
        QVERIFY(registered(_service));
        QCOMPARE(property(rootInterface, QStringLiteral("Identity")).toString(),
                 QStringLiteral("Velo"));
        QVERIFY(_host.leave());
        QTRY_VERIFY(!registered(_service));
        _desktop->unregisterService(preferredName);
        _service = preferredName;
    }
};

QTEST_MAIN(TestMpris)
#include "test_mpris.moc"
