// Uploads one large file (1 GiB by default) to the fake media service in a separate process,
// alternately with `curl -F` and with the program's two multipart clients, and reports for each
// the throughput and, for the clients, how much the process's peak memory grew during the upload.
// The debug log goes to standard output; the figures go to standard error.

#include "PreferencesStore.h"
#include "StratoAPI.h"
#include "UploadAPI.h"
#include "UploadServer.h"
#include "support/BenchHome.h"
#include "support/StallMeter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Options {
    qint64 sizeMiB = 1024;
    int rounds = 3;
    bool realFile = false;
};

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

// Runs `task` on the event loop until it ends; false when it raised.
template <typename T> bool finish(QCoro::Task<T> task, QString* error) {
    bool done = false;
    bool ok = true;
    QEventLoop loop;
    auto body = [&]() -> QCoro::Task<void> {
        try {
            co_await task;
        } catch (const std::exception& e) {
            ok = false;
            *error = QString::fromUtf8(e.what());
        }
        done = true;
        loop.quit();
    };
    auto running = body();
    if (!done)
        loop.exec();
    return ok;
}

class Server {
public:
    bool start() {
        _process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--serve")});
        if (!_process.waitForStarted())
            return false;
        const QByteArray line = readLine();
        if (!line.startsWith("PORT "))
            return false;
        _url = QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(line.mid(5).trimmed());
        return true;
    }
    ~Server() {
        _process.kill();
        _process.waitForFinished();
    }
    QString url() const { return _url; }
    // "REQUEST <path> <body> <file part> <peak KiB>" of the request just answered.
    QList<QByteArray> lastRequest() { return readLine().trimmed().split(' '); }

private:
    QByteArray readLine() {
        while (!_process.canReadLine())
            if (!_process.waitForReadyRead(60000))
                return {};
        return _process.readLine();
    }

    QProcess _process;
    QString _url;
};

struct Sample {
    double seconds = 0;
    long growthKiB = -1;
    double longestStallMs = -1;
};

// curl runs while this process only waits on its event loop, so the stall meter shows what the
// machine's load alone does to the timer (the floor of the clients' figure).
Sample timeCurl(const QString& url, const QStringList& fields, const QString& fileField) {
    QStringList arguments{QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null")};
    for (const QString& field : fields)
        arguments << QStringLiteral("-F") << field;
    arguments << QStringLiteral("-F") << fileField << url;
    QProcess curl;
    QEventLoop loop;
    QObject::connect(&curl, &QProcess::finished, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    const StallMeter stalls;
    curl.start(QStringLiteral("curl"), arguments);
    loop.exec();
    Sample sample;
    sample.seconds = clock.nsecsElapsed() / 1e9;
    sample.longestStallMs = stalls.longestMs();
    if (curl.exitCode() != 0)
        std::fprintf(stderr, "curl failed: %d\n", curl.exitCode());
    return sample;
}

Sample timeClient(const std::function<bool(QString*)>& upload) {
    resetPeak();
    const long before = statusKiB("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    QString error;
    const StallMeter stalls;
    if (!upload(&error))
        std::fprintf(stderr, "upload failed: %s\n", qPrintable(error));
    Sample sample;
    sample.seconds = clock.nsecsElapsed() / 1e9;
    sample.growthKiB = statusKiB("VmHWM:") - before;
    sample.longestStallMs = stalls.longestMs();
    return sample;
}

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
        else if (arguments[i] == QLatin1String("--real-file"))
            options.realFile = true;
    }
    return options;
}

bool makeFile(const QString& path, qint64 bytes, bool real) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!real)
        return file.resize(bytes);
    QByteArray chunk(8 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < chunk.size(); ++i)
        chunk[i] = char((i * 2654435761u) >> 13);
    for (qint64 written = 0; written < bytes; written += chunk.size())
        file.write(chunk.constData(), std::min<qint64>(chunk.size(), bytes - written));
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--serve") == 0)
            return runUploadServer(argc, argv);
    }
    // Keep the preferences and the history database of this run out of the user's home.
    const BenchHome home;

    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Korvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Velo"));
    const Options options = parse(QCoreApplication::arguments());

    Server server;
    if (!server.start()) {
        std::fprintf(stderr, "the fake service did not start\n");
        return 1;
    }
    for (const char* name : {"VELO_CONVERSION_BASE_URL", "VELO_UPLOAD_BASE_URL"})
        qputenv(name, server.url().toUtf8());
    PreferencesStore::instance().setString(QStringLiteral("email"), QStringLiteral("bench@x.test"));
    PreferencesStore::instance().setString(QStringLiteral("key"), QStringLiteral("bench-key"));

    const QString file = QDir(home.path()).filePath(QStringLiteral("temp_audio.mp3"));
    const qint64 bytes = options.sizeMiB * 1024 * 1024;
    if (!makeFile(file, bytes, options.realFile)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(file));
        return 1;
    }

    struct Series {
        Series(const char* seriesName, std::function<Sample()> runner)
            : name(seriesName), run(std::move(runner)) {}
        const char* name;
        std::function<Sample()> run;
        std::vector<double> seconds;
        long worstGrowthKiB = -1;
        double longestStallMs = -1;
        long serverPeakKiB = 0;
    };
    const QString mp3 = server.url() + QStringLiteral("/v1/mp3");
    const QString convert = server.url() + QStringLiteral("/v1/convert");
    std::vector<Series> series{
        {"curl -F /v1/mp3",
         [&] {
             return timeCurl(mp3,
                             {"original_file_format=NA", "key=bench-key", "email=bench@x.test",
                              "method=moderate", "content_url=local"},
                             "file=@" + file + ";type=audio/mpeg");
         }},
        {"uploadAudioFile",

         [&] {
             return timeClient([&](QString* error) {
                 return finish(UploadAPI().uploadAudioFile(file, QStringLiteral("local")), error);
             });
         }},
        {"curl -F /v1/convert",
         [&] {
             return timeCurl(convert, {"email=bench@x.test", "key=bench-key"},
                             "file=@" + file + ";type=application/octet-stream");
         }},
        {"uploadAndConvertAudio",

         [&] {
             return timeClient([&](QString* error) {
                 return finish(StratoAPI().uploadAndConvertAudio(file,
                                                                 QStringLiteral("bench@x.test"),
                                                                 QStringLiteral("bench-key")),
                               error);
             });
         }},
    };

    for (int round = 0; round < options.rounds; ++round) {
        for (Series& entry : series) {
            const Sample sample = entry.run();
            const QList<QByteArray> request = server.lastRequest();
            if (request.value(3).toLongLong() != bytes)
                std::fprintf(stderr, "%s: the server received a file part of %s bytes\n",
                             entry.name, request.value(3).constData());
            entry.seconds.push_back(sample.seconds);
            entry.worstGrowthKiB = std::max(entry.worstGrowthKiB, sample.growthKiB);
            entry.longestStallMs = std::max(entry.longestStallMs, sample.longestStallMs);
            entry.serverPeakKiB = std::max(entry.serverPeakKiB, request.value(4).toLong());
        }
    }
    QFile::remove(file);

    std::fprintf(stderr, "file: %lld MiB (%s), rounds: %d, medians:\n",
                 static_cast<long long>(options.sizeMiB), options.realFile ? "real" : "sparse",
                 options.rounds);
    for (const Series& entry : series) {
        const double seconds = median(entry.seconds);
        std::fprintf(stderr, "  %-22s %7.3f s  %8.1f MiB/s", entry.name, seconds,
                     options.sizeMiB / seconds);
        if (entry.worstGrowthKiB >= 0)
            std::fprintf(stderr, "  peak memory growth %5.1f MiB", entry.worstGrowthKiB / 1024.0);
        std::fprintf(stderr, "  longest UI stall %5.1f ms", entry.longestStallMs);
        std::fprintf(stderr, "  (server peak RSS %.1f MiB)\n", entry.serverPeakKiB / 1024.0);
    }
    std::fprintf(stderr, "  uploadAudioFile / curl:       %.2fx\n",
                 median(series[0].seconds) / median(series[1].seconds));
    std::fprintf(stderr, "  uploadAndConvertAudio / curl: %.2fx\n",
                 median(series[2].seconds) / median(series[3].seconds));
    return 0;
}
