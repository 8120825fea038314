// Times VideoBloc round trips on a library of 10,000 rows while a 1 ms timer on the UI thread
// records the longest gap between its ticks (the longest stall of the event loop). The debug log
// goes to standard output; the figures go to standard error.

#include "VideoBloc.h"
#include "VideoHistoryDatabaseHelper.h"
#include "support/BenchHome.h"
#include "support/StallMeter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <sqlite3.h>
#include <vector>

namespace {

// Loads a VideoBloc once, fills its SQLite file behind its back with generated rows, then times
// load and update events against that library. Each event is sent and then waited for in a nested
// event loop, so the events run strictly one after another and the loop keeps turning for the
// stall meter. The samples of a series travel in a Figures value from measuring to printing. The
// first load has to precede the filling, because the insert expects the video_history table to
// exist.
constexpr int rowCount = 10000;
constexpr int rounds = 20;

// Runs the event loop until the bloc publishes VideoLoaded.
void waitForLoaded(VideoBloc& bloc) {
    QEventLoop loop;
    // With the loop as context object, the connection ends when this function returns, so later
    // state changes cannot reach the captured local.
    QObject::connect(&bloc, &VideoBloc::stateChanged, &loop, [&] {
        if (bloc.kind() == VideoBloc::StateKind::Loaded)
            loop.quit();
    });
    // Only a Loaded state published from here on ends the wait; one emitted earlier, inside add(),
    // would leave the loop running.
    loop.exec();
}

void fillLibrary(const QString& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    // One transaction spares a commit for each of the 10,000 inserts.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO video_history (title, duration, path, thumbnail, content_id, "
                       "watch_time, last_seen, file_hash, isVideo, original_file_name, "
                       "original_file_format) VALUES (?, ?, ?, ?, ?, 0, ?, ?, 1, ?, '.mp4')",
                       -1, &insert, nullptr);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < rowCount; ++i) {
        const QByteArray title = "Holiday clip number " + QByteArray::number(i);
        const QByteArray path =
            "/home/user/Documents/Korvane/Velo/clip_" + QByteArray::number(i) + ".mp4";
        const QByteArray thumbnail = path + ".jpg";
        const QByteArray contentId = "content-" + QByteArray::number(i * 7919);
        // Yields 64 repeated letters from a to f, all hex digits; rows 0 and 6 share a hash.
        const QByteArray hash = QByteArray(64, 'a' + i % 6);
        const QByteArray name = "clip_" + QByteArray::number(i) + ".mp4";
        // SQLITE_TRANSIENT makes SQLite copy the text, as the byte arrays die at the end of each
        // pass while the bindings outlive it.
        sqlite3_bind_text(insert, 1, title.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, 60 + i % 3000);
        sqlite3_bind_text(insert, 3, path.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, thumbnail.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, contentId.constData(), -1, SQLITE_TRANSIENT);
        // Row 0 is the newest and each later row is one second older, so row 9999 lies 2 h 46 min
        // 39 s back.
        sqlite3_bind_int64(insert, 6, now - i * 1000);
        sqlite3_bind_text(insert, 7, hash.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 8, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        // A stepped statement must be reset before new values can be bound to it.
        sqlite3_reset(insert);
    }
    // Has to come before the close, which SQLite refuses while a statement is still open.
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

struct Figures {
    // One entry per round, in the order run until report() sorts its copy.
    std::vector<double> roundTripMs;
    // The worst gap over the whole series, not per round.
    double longestStallMs = 0;
    double uiCpuMsPerRound = 0;
};

// CPU time the calling thread has used.
double threadCpuMs() {
    // Counts this thread alone, so work done on other threads shows in the round trip but not
    // here.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Sends `event` `rounds` times, each once the previous one has published VideoLoaded.
Figures measure(VideoBloc& bloc, const std::function<VideoEvent(int)>& event) {
    Figures figures;
    const StallMeter stalls;
    const double cpuBefore = threadCpuMs();
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        // Building the event falls inside the timed span.
        bloc.add(event(round));
        waitForLoaded(bloc);
        figures.roundTripMs.push_back(clock.nsecsElapsed() / 1e6);
    }
    figures.longestStallMs = stalls.longestMs();
    figures.uiCpuMsPerRound = (threadCpuMs() - cpuBefore) / rounds;
    return figures;
}

// The longest stall of an event loop with nothing to do, the floor of the figures above.
double idleStallMs() {
    const StallMeter stalls;
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
    return stalls.longestMs();
}

// Takes the figures by value because it sorts them. With 20 samples the median printed is index
// 10, the upper of the two middle ones, and the last is the maximum. An empty series would be read
// out of bounds.
void report(const char* name, Figures figures) {
    std::sort(figures.roundTripMs.begin(), figures.roundTripMs.end());
    std::fprintf(stderr,
                 "%-28s median %6.1f ms  max %6.1f ms  longest UI stall %5.2f ms  "
                 "UI thread CPU %4.2f ms per round\n",
                 name, figures.roundTripMs[figures.roundTripMs.size() / 2],
                 figures.roundTripMs.back(), figures.longestStallMs, figures.uiCpuMsPerRound);
}

} // namespace

int main(int argc, char** argv) {
    const BenchHome home;
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Korvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Velo"));

    VideoBloc& bloc = VideoBloc::instance();
    bloc.add(LoadVideos{});
    waitForLoaded(bloc);
    fillLibrary(home.path() + QStringLiteral("/Documents/Korvane/Velo/video_history.db"));

    std::fprintf(stderr, "%d rows, %d rounds each\n", rowCount, rounds);
    std::fprintf(stderr, "%-28s longest UI stall %5.2f ms\n", "idle event loop, 1 s (floor)",
                 idleStallMs());
    bloc.add(LoadVideos{}); // warm-up: the first read after filling
    waitForLoaded(bloc);
    report("LoadVideos -> VideoLoaded",
           measure(bloc, [](int) { return VideoEvent(LoadVideos{}); }));
    // Rounds 0 to 19 pick clips 0, 97, 194 up to 1843, so each update names a different row that
    // fillLibrary() inserted.
    report("UpdateVideo -> VideoLoaded", measure(bloc, [](int round) {
               return VideoEvent(UpdateVideo{
                   QStringLiteral("/home/user/Documents/Korvane/Velo/clip_%1.mp4").arg(round * 97),
                   round});
           }));
    return 0;
}
