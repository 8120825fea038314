#include "KeychainService.h"

#include <qt6keychain/keychain.h>
#if defined(Q_OS_LINUX)
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QStringList>
#endif

namespace KeychainService {

bool isMissing(const QKeychain::Job& failed) {
    if (failed.error() == QKeychain::NoBackendAvailable)
        return true;
#if defined(Q_OS_LINUX)
    // QtKeychain reports a missing service like any other failure of the Secret Service library;
    // the session bus knows whether one is there or can be started.
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return true;
    const QStringList names{
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("org.kde.kwalletd6"),
        QStringLiteral("org.kde.kwalletd5"), QStringLiteral("org.kde.kwalletd")};
    const QStringList activatable = bus.interface()->activatableServiceNames().value();
    for (const QString& name : names) {
        if (bus.interface()->isServiceRegistered(name).value() || activatable.contains(name))
            return false;
    }
    return true;
#else
    return false;
#endif
}

} // namespace KeychainService
