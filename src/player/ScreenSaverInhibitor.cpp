/*
 * Turns the `active` flag into a request to the operating system, with one pair of hold() and
 * release() per platform and empty ones elsewhere. On Linux the grant arrives later as a cookie,
 * so _active, _cookie and _holdPending together tell whether a hold is wanted, owned or still
 * being asked for. A change of mind during the wait is settled when the reply arrives.
 */
#include "ScreenSaverInhibitor.h"

#include "Log.h"

#include <QPointer>
#include <utility>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif defined(Q_OS_LINUX)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

namespace {

#if defined(Q_OS_LINUX)
const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString objectPath = QStringLiteral("/org/freedesktop/ScreenSaver");

QDBusMessage screenSaverCall(const QString& method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, objectPath, service, method);
    message.setArguments(arguments);
    return message;
}
#endif

} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(QObject* parent) : QObject(parent) {}

ScreenSaverInhibitor::~ScreenSaverInhibitor() {
    if (_active)
        release();
}

void ScreenSaverInhibitor::setActive(bool active) {
    if (_active == active)
        return;
    _active = active;
    active ? hold() : release();
    emit activeChanged();
}

#if defined(Q_OS_WIN)

void ScreenSaverInhibitor::hold() {
    // ES_CONTINUOUS keeps the two requirements in force until the next such call; without it the
    // idle timers would be reset just once.
    SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
}

void ScreenSaverInhibitor::release() {
    // ES_CONTINUOUS alone clears both requirements.
    SetThreadExecutionState(ES_CONTINUOUS);
}

#elif defined(Q_OS_LINUX)

void ScreenSaverInhibitor::hold() {
    // On, off and on again before the reply sends one Inhibit: the pending request serves the last
    // wish.
    if (_cookie != 0 || _holdPending)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        Log::line(QStringLiteral("Screen saver not held off: no session bus"));
        return;
    }
    _holdPending = true;
    const QDBusMessage message = screenSaverCall(
        QStringLiteral("Inhibit"), {QStringLiteral("Velo"), QStringLiteral("Playing a video")});
    // The watcher outlives this object, so a hold granted after the screen went is given back.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message));
    connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
            [self = QPointer<ScreenSaverInhibitor>(this), watcher] {
                watcher->deleteLater();
                if (self)
                    self->_holdPending = false;
                const QDBusPendingReply<quint32> reply = *watcher;
                if (reply.isError()) {
                    Log::line(QStringLiteral("Screen saver not held off: ") +
                              reply.error().message());
                    return;
                }
                // Judged by the state at the reply, not at the request: after on and off within
                // the wait, release() found no cookie, so the hold is given back below.
                if (self && self->_active) {
                    self->_cookie = reply.value();
                    return;
                }
                QDBusConnection::sessionBus().asyncCall(
                    screenSaverCall(QStringLiteral("UnInhibit"), {reply.value()}));
            });
}

void ScreenSaverInhibitor::release() {
    if (_cookie == 0)
        return;
    // The exchange zeroes the cookie, so it is given back once and the next hold() can ask anew.
    QDBusConnection::sessionBus().asyncCall(
        screenSaverCall(QStringLiteral("UnInhibit"), {std::exchange(_cookie, 0u)}));
}

#else

void ScreenSaverInhibitor::hold() {}

void ScreenSaverInhibitor::release() {}

#endif
