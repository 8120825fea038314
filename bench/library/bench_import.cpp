// Brings one large file (1 GiB by default) in both ways the library does, each beside the plain
// tool on the same file in the same run:
//   - a download from the fake media service (in a child process) through _downloadVideo, against
//     `curl -o`, with this process's peak memory growth;
//   - the import copy into the application folder, against `cp`;
// and for each the UI thread's longest stall. The debug log goes to standard output; the figures
// go to standard error.

#include "Background.h"
#include "ImportCopy.h"
#include "PreferencesStore.h"
#include "VideoHelper.h"
#include "support/BenchHome.h"
#include "support/StallMeter.h"
#include "support/fake_service/FakeMediaService.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <qcoro/qcorofuture.h>
#include <vector>

namespace {

struct Options {
    qint64 sizeMiB = 1024;
    int rounds = 3;
};

// Reads one figure of this process's status. The field is passed with its colon, so "VmRSS:"
// followed by padding and "51200 kB" gives 51200. A missing field or an unreadable file gives -1.
long statusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Resets the peak resident size to the current one (Linux clear_refs).
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The child process's whole life: it serves the one file on a local port, tells the parent that
// port on standard output, then stays in its event loop until Server kills it.
int serve(int argc, char* argv[], const QString& file) {
    QCoreApplication app(argc, argv);
    FakeMediaService service;
    service.setRecordLimit(64 * 1024);
    service.setReply("/files/big.mp4", FakeReply::file(file, "video/mp4"));
    // The benchmark never looks at the recorded requests, so they are dropped whenever one is
    // announced.
    QObject::connect(&service, &FakeMediaService::requestReceived,
                     [&service](const FakeRequest&) { service.clearRequests(); });
    if (!service.listen())
        return 1;
    std::printf("PORT %u\n", service.port());
    // Standard output is a pipe here and so is buffered in blocks. Without the flush the port line
    // would stay in the buffer while the event loop runs, and the parent would wait for it in
    // vain.
    std::fflush(stdout);
    return QCoreApplication::exec();
}

class Server {
public:
    bool start(const QString& file) {
        // Runs this same executable again; main sees --serve and goes to serve() instead of the
        // benchmark.
        _process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--serve"), file});
        if (!_process.waitForStarted())
            return false;
        // Waits for a complete line, since the port could arrive in pieces. Each wait for more
        // output may take up to 60 seconds.
        while (!_process.canReadLine())
            if (!_process.waitForReadyRead(60000))
                return false;
        const QByteArray line = _process.readLine();
        if (!line.startsWith("PORT "))
            return false;
        _url = QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(line.mid(5).trimmed());
        return true;
    }
    ~Server() {
        // The child does not end by itself. Waiting after the kill lets the process be gone before
        // the QProcess member is destroyed.
        _process.kill();
        _process.waitForFinished();
    }
    QString url() const { return _url; }

private:
    QProcess _process;
    QString _url;
};

struct Sample {
    double seconds = 0;
    // Stays -1 for the external tools, whose memory is not measured; main then leaves the figure
    // out.
    long growthKiB = -1;
    double longestStallMs = -1;
};

// The tool runs while this process only waits on its event loop, so the stall meter shows what the
// machine's load alone does to the timer.
Sample timeTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    QEventLoop loop;
    QObject::connect(&tool, &QProcess::finished, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    const StallMeter stalls;
    tool.start(program, arguments);
    loop.exec();
    Sample sample;
    sample.seconds = clock.nsecsElapsed() / 1e9;
    sample.longestStallMs = stalls.longestMs();
    if (tool.exitCode() != 0)
        std::fprintf(stderr, "%s failed: %d\n", qPrintable(program), tool.exitCode());
    return sample;
}

// Blocks the caller until the task is done while still running the event loop, so timers such as
// the stall meter's keep firing. The lambda may capture locals by reference because this function
// does not return before the result is there.
template <typename T> T finish(QCoro::Task<T> task) {
    std::optional<T> result;
    QEventLoop loop;
    auto body = [&]() -> QCoro::Task<void> {
        result = co_await task;
        loop.quit();
    };
    auto running = body();
    // The body starts running at once and may finish without suspending. Its quit() would then
    // come before exec() and have no effect, so entering the loop would wait forever.
    if (!result)
        loop.exec();
    return *result;
}

Sample timeProgram(const std::function<bool()>& work) {
    // The reset has to come before the work: the growth is the peak afterwards minus the resident
    // size now. With 50,000 KiB before and a peak of 62,000 it is 12,000 KiB.
    resetPeak();
    const long before = statusKiB("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    const StallMeter stalls;
    if (!work())
        std::fprintf(stderr, "the program's transfer failed\n");
    Sample sample;
    sample.seconds = clock.nsecsElapsed() / 1e9;
    sample.growthKiB = statusKiB("VmHWM:") - before;
    sample.longestStallMs = stalls.longestMs();
    return sample;
}

// The copy into a staged file of the folder; the move to its name is not timed.
QCoro::Task<QString> copyOnWorker(QString source, QString folder) {
    // The worker's lambda holds its own copies of both paths, so it does not depend on the
    // coroutine's frame.
    auto copying = Background::run([source, folder] { return ImportCopy::into(source, folder); });
    co_return (co_await std::move(copying)).path;
}

// Takes its own copy, so sorting leaves the caller's order of rounds alone. The list must not be
// empty. With an even count the upper of the two middle values is returned: of 2 rounds, the
// slower.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

Options parse(const QStringList& arguments) {
    Options options;
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--size-mib") && i + 1 < arguments.size())
            options.sizeMiB = arguments[++i].toLongLong();
        else if (arguments[i] == QLatin1String("--rounds") && i + 1 < arguments.size())
            options.rounds = std::max(1, arguments[++i].toInt());
    }
    return options;
}

// Real bytes, so neither side gains from a sparse source.
bool makeFile(const QString& path, qint64 bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk(8 * 1024 * 1024, '\0');
    // Takes bits 13 to 20 of a product that changes with the index; index 1 gives 187.
    for (qsizetype i = 0; i < chunk.size(); ++i)
        chunk[i] = char((i * 2654435761u) >> 13);
    // The last write is cut to what remains: 20 MiB is written as 8, 8 and 4.
    for (qint64 written = 0; written < bytes; written += chunk.size())
        file.write(chunk.constData(), std::min<qint64>(chunk.size(), bytes - written));
    return true;
}

struct Series {
    Series(const char* seriesName, std::function<Sample()> runner)
        : name(seriesName), run(std::move(runner)) {}
    // Not owned; the entries pass string literals, which live as long as the program.
    const char* name;
    std::function<Sample()> run;
    std::vector<double> seconds;
    long worstGrowthKiB = -1;
    double longestStallMs = -1;
};

} // namespace

int main(int argc, char* argv[]) {
    // Decided before anything else is set up, because serve() creates its own QCoreApplication and
    // a process may have only one.
    if (argc == 3 && qstrcmp(argv[1], "--serve") == 0)
        return serve(argc, argv, QString::fromLocal8Bit(argv[2]));
    const BenchHome home;
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Korvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Velo"));
    const Options options = parse(QCoreApplication::arguments());

    const QDir work(home.path());
    const QString source = work.filePath(QStringLiteral("big.mp4"));
    const qint64 bytes = options.sizeMiB * 1024 * 1024;
    if (!makeFile(source, bytes)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(source));
        return 1;
    }
    Server server;
    if (!server.start(source)) {
        std::fprintf(stderr, "the fake service did not start\n");
        return 1;
    }
    // The path must match the one serve() registers its reply under.
    const QString url = server.url() + QStringLiteral("/files/big.mp4");
    const QString toolTarget = work.filePath(QStringLiteral("tool.mp4"));
    const QString appFolder = work.filePath(QStringLiteral("Documents/Korvane/Velo"));
    QDir().mkpath(appFolder);
    // Runs before each measurement, outside the timed part, so no run finds an earlier result at
    // its target. The folder is recreated empty for the next transfer.
    const auto clean = [&] {
        QFile::remove(toolTarget);
        QDir(appFolder).removeRecursively();
        QDir().mkpath(appFolder);
    };
    // The order matters: the ratios at the end pick entries by index, each tool directly before
    // the program's own way. The lambdas refer to locals of main, which outlive the list.
    std::vector<Series> series{
        {"curl -o",
         [&] {
             return timeTool("curl", {"-s", "-o", toolTarget, url});
         }},
        {"_downloadVideo",
         [&] {
             return timeProgram([&] {
                 return !finish(VideoHelper::_downloadVideo(url, appFolder, "big.mp4")).isEmpty();
             });
         }},
        {"cp",
         [&] {
             return timeTool("cp", {source, toolTarget});
         }},
        {"import copy",
         [&] {
             // An empty path from the copy counts as failure.
             return timeProgram([&] { return !finish(copyOnWorker(source, appFolder)).isEmpty(); });
         }},
    };

    // Each round goes through all four ways before the next begins, so a slow spell of the machine
    // does not fall on one way alone.
    for (int round = 0; round < options.rounds; ++round) {
        for (Series& entry : series) {
            clean();
            const Sample sample = entry.run();
            entry.seconds.push_back(sample.seconds);
            // Memory and stalls keep their worst value over the rounds, while times are kept one
            // by one for the median.
            entry.worstGrowthKiB = std::max(entry.worstGrowthKiB, sample.growthKiB);
            entry.longestStallMs = std::max(entry.longestStallMs, sample.longestStallMs);
        }
    }
    clean();
    QFile::remove(source);

    std::fprintf(stderr, "file: %lld MiB, rounds: %d, medians:\n",
                 static_cast<long long>(options.sizeMiB), options.rounds);
    for (const Series& entry : series) {
        const double seconds = median(entry.seconds);
        std::fprintf(stderr, "  %-16s %7.3f s  %8.1f MiB/s", entry.name, seconds,
                     options.sizeMiB / seconds);
        if (entry.worstGrowthKiB >= 0)
            std::fprintf(stderr, "  peak memory growth %5.1f MiB", entry.worstGrowthKiB / 1024.0);
        std::fprintf(stderr, "  longest UI stall %5.1f ms\n", entry.longestStallMs);
    }
    // Tool time over program time, which is a ratio of speeds: 2 s for curl and 4 s for the
    // program print 0.50x, and above 1 the program is faster.
    std::fprintf(stderr, "  _downloadVideo / curl: %.2fx\n",
                 median(series[0].seconds) / median(series[1].seconds));
    std::fprintf(stderr, "  import copy / cp:      %.2fx\n",
                 median(series[2].seconds) / median(series[3].seconds));
    return 0;
}
