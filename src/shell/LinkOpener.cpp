#include "LinkOpener.h"

#include "SnackBarHelper.h"
#include "core/Timing.h"

#include <QDesktopServices>

bool LinkOpener::open(const QUrl& address) {
    const bool web = address.isValid() && (address.scheme() == QLatin1String("https") ||
                                           address.scheme() == QLatin1String("http"));
    if (web && QDesktopServices::openUrl(address))
        return true;
    SnackBarHelper::instance().showCustomSnackBar(
        QString(), QStringLiteral("Could not open the browser."), Timing::current().linkSnackBar);
    return false;
}
