// Fuzzy title search, one keystroke at a time: the matching alone over 1,000 / 10,000 / 100,000
// titles (median, 95th percentile and worst per keystroke), then the cinema page's real path
// (CinemaTabState over VideoBloc's library: matching off the UI thread, result applied row by
// row) with the UI thread's longest stall while the page takes a new library in and while a fast
// typist types. Figures on standard error.
//
//   build/release/bench/bench_fuzzy_search > /dev/null

#include "CinemaTabState.h"
#include "SampleLibrary.h"
#include "TitleSearch.h"
#include "support/BenchHome.h"
#include "support/StallMeter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// What a user types, keystroke by keystroke: matches, typos and a miss.
const QStringList typed{QStringLiteral("holiday in rome"), QStringLiteral("concret revew"),
                        QStringLiteral("beach sunset 42"), QStringLiteral("qxz")};

QStringList keystrokes() {
    QStringList queries;
    for (const QString& text : typed)
        for (int length = 1; length <= text.size(); ++length)
            queries.append(text.left(length));
    return queries;
}

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size())))];
}

void matchingAlone(int size) {
    QElapsedTimer clock;
    clock.start();
    const TitleSearch search(SampleLibrary::records(size));
    const double buildMs = clock.nsecsElapsed() / 1e6;
    std::vector<double> times;
    for (int round = 0; round < 5; ++round)
        for (const QString& query : keystrokes()) {
            clock.restart();
            const QList<HistoryRecord> found = search.search(query);
            times.push_back(clock.nsecsElapsed() / 1e6);
        }
    std::fprintf(stderr,
                 "matching %6d titles: median %7.3f ms  p95 %7.3f ms  max %7.3f ms  "
                 "(index built once per library: %.1f ms)\n",
                 size, percentile(times, 0.5), percentile(times, 0.95),
                 *std::max_element(times.begin(), times.end()), buildMs);
}

void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Grows the library to `size` entries and types on a fresh page.
void onThePage(const BenchHome& home, int stored, int size) {
    VideoBloc& bloc = VideoBloc::instance();
    SampleLibrary::fill(home.path() + QStringLiteral("/Documents/Korvane/Velo/video_history.db"),
                        stored, size - stored);
    std::optional<StallMeter> loading(std::in_place);
    CinemaTabState page;
    SampleLibrary::waitForLoaded(bloc);
    // The page takes the new list in (models, title index, chips) after the load is published.
    runFor(500);
    std::fprintf(stderr, "cinema page, %6d entries loaded and taken in: longest UI stall %.2f ms\n",
                 size, loading->longestMs());
    loading.reset();
    const StallMeter stalls;
    for (const QString& query : keystrokes()) {
        page.performFuzzySearch(query);
        runFor(50);
    }
    page.performFuzzySearch(QString());
    runFor(50);
    std::fprintf(stderr,
                 "cinema page, %6d entries, %lld keystrokes 50 ms apart: longest UI stall "
                 "%.2f ms\n",
                 size, static_cast<long long>(keystrokes().size()), stalls.longestMs());
}

} // namespace

int main(int argc, char** argv) {
    const BenchHome home;
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Korvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Velo"));

    for (int size : {1000, 10000, 100000})
        matchingAlone(size);

    // The table is created by the first load; each size adds rows to the same library.
    VideoBloc::instance().add(LoadVideos{});
    SampleLibrary::waitForLoaded(VideoBloc::instance());
    onThePage(home, 0, 10000);
    onThePage(home, 10000, 100000);
    return 0;
}
