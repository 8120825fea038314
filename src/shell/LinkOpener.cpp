#include "LinkOpener.h"

#include "ProcessEnd.h"
#include "SnackBarHelper.h"
#include "Timing.h"

#include <QCoro/QCoroSignal>
#include <QDesktopServices>
#include <QProcess>

namespace {

#if defined(Q_OS_LINUX)
// QDesktopServices counts a started xdg-open as success; its exit status says whether a program
// took the address (3: no program, 4: the program failed).
QCoro::Task<bool> handOver(const QUrl& address) {
    QProcess opener;
    opener.setProgram(QStringLiteral("xdg-open"));
    opener.setArguments({address.toString(QUrl::FullyEncoded)});
    // Started plainly: awaiting a start that cannot happen waits for its time-out.
    ProcessEnd end(opener);
    opener.start();
    if (opener.state() != QProcess::NotRunning)
        co_await qCoro(&end, &ProcessEnd::ended);
    co_return opener.error() == QProcess::UnknownError&& opener.exitStatus() ==
        QProcess::NormalExit&& opener.exitCode() == 0;
}
#else
QCoro::Task<bool> handOver(const QUrl& address) {
    co_return QDesktopServices::openUrl(address);
}
#endif

} // namespace

QCoro::Task<bool> LinkOpener::open(QUrl address) {
    const bool web = address.isValid() && (address.scheme() == QLatin1String("https") ||
                                           address.scheme() == QLatin1String("http"));
    if (web) {
        const bool opened = co_await handOver(address);
        if (opened)
            co_return true;
    }
    SnackBarHelper::instance().showCustomSnackBar(
        QString(), QStringLiteral("Could not open the browser."), Timing::current().linkSnackBar);
    co_return false;
}
