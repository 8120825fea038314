// Preferences writes with 200 stored caption sets (about 22 MB): how long the UI thread is held
// by one write, and by deleting one media's keys, against an INI file synchronised on the UI
// thread as earlier versions did. A 1 ms timer on the UI thread records the longest stall of the
// event loop. Figures go to standard error.

#include "PreferencesStore.h"
#include "support/BenchHome.h"
#include "support/StallMeter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QSettings>
#include <cstdio>

namespace {

constexpr int captionSets = 200;
constexpr int captionSetBytes = 110 * 1024;
constexpr int rounds = 20;

QString captionKey(int index) {
    return QStringLiteral("%1_English").arg(index, 64, 16, QLatin1Char('0'));
}

QString captionSet(int index) {
    QString cue =
        QStringLiteral(
            R"({"start_time":"00:00:01,000","end_time":"00:00:02,500","text":"Line %1"},)")
            .arg(index);
    QString set = QStringLiteral("[");
    while (set.size() < captionSetBytes)
        set += cue;
    set.chop(1);
    return set + QLatin1Char(']');
}

void waitFor(QFuture<bool> future) {
    QFutureWatcher<bool> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<bool>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished())
        loop.exec();
}

struct Figures {
    double callMs = 0;  // longest time inside the write calls
    double stallMs = 0; // longest stall of the event loop until the write was in the file
    double doneMs = 0;  // slowest time until the write was in the file
};

template <typename Write, typename Finish> Figures measure(Write write, Finish finish) {
    Figures figures;
    for (int round = 0; round < rounds; ++round) {
        StallMeter meter;
        QElapsedTimer clock;
        clock.start();
        write(round);
        figures.callMs = std::max(figures.callMs, clock.nsecsElapsed() / 1e6);
        finish();
        figures.doneMs = std::max(figures.doneMs, clock.nsecsElapsed() / 1e6);
        figures.stallMs = std::max(figures.stallMs, meter.longestMs());
    }
    return figures;
}

void report(const char* what, const Figures& figures) {
    std::fprintf(stderr, "%-44s call %8.2f ms  UI stall %8.2f ms  in file after %8.2f ms\n", what,
                 figures.callMs, figures.stallMs, figures.doneMs);
}

} // namespace

int main(int argc, char** argv) {
    BenchHome home;
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Korvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Velo"));
    PreferencesStore& store = PreferencesStore::instance();
    store.reopen();
    QSettings ini(home.path() + QStringLiteral("/legacy.ini"), QSettings::IniFormat);
    for (int i = 0; i < captionSets; ++i) {
        const QString set = captionSet(i);
        store.setString(captionKey(i), set);
        ini.setValue(captionKey(i), set);
    }
    store.flush();
    ini.sync();
    std::fprintf(stderr, "%d caption sets of %d KiB, worst of %d rounds\n", captionSets,
                 captionSetBytes / 1024, rounds);

    const QString fresh = captionSet(captionSets);
    auto storeFinish = [&] { waitFor(store.written()); };
    report("store: one caption set",
           measure([&](int) { store.setString(captionKey(0), fresh); }, storeFinish));
    report("store: theme choice",
           measure(
               [&](int round) {
                   store.setString(QStringLiteral("app_theme"),
                                   round % 2 ? QStringLiteral("light") : QStringLiteral("dark"));
               },
               storeFinish));
    report("store: delete one media's keys",
           measure(
               [&](int round) {
                   const QString key = captionKey(round + 1);
                   store.remove(key);
                   store.remove(key.left(64));
                   store.remove(key.left(64) + QStringLiteral("_language"));
               },
               storeFinish));

    auto iniFinish = [] {};
    report("INI synchronised: one caption set", measure(
                                                    [&](int) {
                                                        ini.setValue(captionKey(0), fresh);
                                                        ini.sync();
                                                    },
                                                    iniFinish));
    report("INI synchronised: theme choice",
           measure(
               [&](int round) {
                   ini.setValue(QStringLiteral("app_theme"),
                                round % 2 ? QStringLiteral("light") : QStringLiteral("dark"));
                   ini.sync();
               },
               iniFinish));
    return 0;
}
