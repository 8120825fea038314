#include "MediaSession.h"

#include "Log.h"
#include "MprisPlayer.h"
#include "MprisRoot.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>

namespace {

const QString objectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString preferredName = QStringLiteral("org.mpris.MediaPlayer2.velo");

// Each session's track gets its own id, so a position set for an earlier screen's track is
// told apart.
QDBusObjectPath nextTrackId() {
    static int sessions = 0;
    return QDBusObjectPath(QStringLiteral("/com/korvane/Velo/Track%1").arg(++sessions));
}

} // namespace

MediaSession::MediaSession(VideoPlayerScreenState& screen, QObject* parent) : QObject(parent) {
    new MprisRoot(this);
    new MprisPlayer(*this, screen, nextTrackId());
#if defined(Q_OS_LINUX)
    registerOnBus();
#endif
}

MediaSession::~MediaSession() {
    if (_busName.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(objectPath);
    bus.unregisterService(_busName);
}

void MediaSession::registerOnBus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        Log::line(QStringLiteral("Media controls not offered: no session bus"));
        return;
    }
    if (!bus.registerObject(objectPath, this)) {
        Log::line(QStringLiteral("Media controls not offered: ") + bus.lastError().message());
        return;
    }
    // Another Velo holding the name keeps it; this one then answers under a name of its own.
    for (const QString& name :
         {preferredName, preferredName + QStringLiteral(".instance") +
                             QString::number(QCoreApplication::applicationPid())}) {
        if (bus.registerService(name)) {
            _busName = name;
            return;
        }
    }
    bus.unregisterObject(objectPath);
    Log::line(QStringLiteral("Media controls not offered: ") + bus.lastError().message());
}

void MediaSession::announceChanges(const QString& interface, const QVariantMap& changed) const {
    if (_busName.isEmpty())
        return;
    QDBusMessage signal =
        QDBusMessage::createSignal(objectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    signal.setArguments({interface, changed, QStringList()});
    QDBusConnection::sessionBus().send(signal);
}
