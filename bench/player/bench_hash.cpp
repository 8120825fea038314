// SHA-256 of a large file: Velo's hasher against `openssl dgst -sha256` on the same file in the
// same run, and the longest stall of the UI thread's event loop while the hash runs.
//
//   bench_player_hash [file]   (without a file, a 1 GiB file of random bytes is made in /tmp)
#include "FileHasher.h"
#include "support/StallMeter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFutureWatcher>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

void makeFile(const QString& path, qint64 size) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (qint64 written = 0; written < size; written += block.size()) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()),
                                              block.size() / 4);
        file.write(block);
    }
}

double seconds(const QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1e9;
}

// One run of openssl; the digest and the time it took.
std::pair<QString, double> openssl(const QString& path) {
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(QStringLiteral("openssl"),
                  {QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-r"), path});
    process.waitForFinished(-1);
    const double elapsed = seconds(timer);
    return {QString::fromLatin1(process.readAllStandardOutput()).section(QLatin1Char(' '), 0, 0),
            elapsed};
}

// One run of Velo's hasher with the event loop turning; the digest, the time, the longest gap
// between two turns of the loop.
struct VeloRun {
    QString digest;
    double seconds = 0;
    double longestStallMs = 0;
};

// `path` empty: the loop turns for a second with no hashing, which gives the machine's own floor.
VeloRun velo(const QString& path) {
    VeloRun run;
    QElapsedTimer timer;
    QFutureWatcher<QString> watcher;
    QObject::connect(&watcher, &QFutureWatcher<QString>::finished, [&] {
        run.seconds = seconds(timer);
        run.digest = watcher.result();
        QCoreApplication::quit();
    });
    timer.start();
    const StallMeter stalls;
    if (path.isEmpty())
        QTimer::singleShot(1000, &QCoreApplication::quit);
    else
        watcher.setFuture(FileHasher::sha256HexInBackground(path));
    QCoreApplication::exec();
    run.longestStallMs = stalls.longestMs();
    return run;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(QStringLiteral("/tmp/velo-bench-hash-XXXXXX"));
    QString path = app.arguments().value(1);
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("one_gib.bin"));
        makeFile(path, qint64(1) << 30);
    }
    const double mib = QFile(path).size() / double(1 << 20);
    openssl(path); // warms the page cache for both
    std::printf("file: %s (%.0f MiB)\n", qPrintable(path), mib);
    std::printf("longest UI stall in 1 s without hashing: %.2f ms\n",
                velo(QString()).longestStallMs);
    std::printf("%-6s %-10s %-10s %-12s %s\n", "round", "openssl", "velo", "velo/openssl",
                "longest UI stall");
    for (int round = 1; round <= 3; ++round) {
        const auto [expected, opensslSeconds] = openssl(path);
        const VeloRun run = velo(path);
        if (run.digest != expected) {
            std::printf("digests differ: %s vs %s\n", qPrintable(run.digest), qPrintable(expected));
            return 1;
        }
        std::printf("%-6d %-10s %-10s %-12.2f %.2f ms\n", round,
                    qPrintable(QString::number(mib / opensslSeconds, 'f', 0) + " MiB/s"),
                    qPrintable(QString::number(mib / run.seconds, 'f', 0) + " MiB/s"),
                    opensslSeconds / run.seconds, run.longestStallMs);
    }
    return 0;
}
