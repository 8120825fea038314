// The caption job's audio extraction of a long video: FFmpeg run by hand with the same ten
// arguments against the job's AudioExtraction, alternately in one run, each with the UI loop's
// longest stall; then the upload of the MP3 through UploadAPI to a fake service in a child
// process, with its stall. The by-hand runs show the machine's own stall floor.
//
//   bench_player_caption_extraction [--seconds N] [--rounds N] [video]
//   (without a video, a clip of N seconds, default 3600, with a tone is made in /tmp)
// Figures go to standard error; standard output carries the program's debug log.
#include "../api/UploadServer.h"
#include "AudioExtraction.h"
#include "UploadAPI.h"
#include "support/BenchHome.h"
#include "support/StallMeter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

namespace {

struct Sample {
    double seconds = 0;
    double longestStallMs = 0;
    bool ok = false;
};

void makeClip(const QString& path, int seconds) {
    const QString duration = QString::number(seconds);
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-y", "-f", "lavfi", "-i",
                  "color=c=gray:size=64x48:rate=1:duration=" + duration, "-f", "lavfi", "-i",
                  "sine=frequency=440:sample_rate=44100:duration=" + duration, "-c:v", "libx264",
                  "-preset", "ultrafast", "-c:a", "aac", "-shortest", path});
    ffmpeg.waitForFinished(-1);
}

// FFmpeg by hand while the loop only waits: the machine's floor for the stall figure.
Sample byHand(const QString& input, const QString& output) {
    Sample sample;
    StallMeter meter;
    QElapsedTimer clock;
    clock.start();
    QProcess ffmpeg;
    QEventLoop loop;
    QObject::connect(&ffmpeg, &QProcess::finished, &loop, &QEventLoop::quit);
    ffmpeg.setStandardInputFile(QProcess::nullDevice());
    ffmpeg.start(QStringLiteral("ffmpeg"), AudioExtraction::arguments(input, output));
    loop.exec();
    sample.seconds = clock.nsecsElapsed() / 1e9;
    sample.longestStallMs = meter.longestMs();
    sample.ok = ffmpeg.exitCode() == 0;
    return sample;
}

template <typename Work> Sample onTheLoop(Work work) {
    Sample sample;
    StallMeter meter;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    bool done = false;
    auto body = [&]() -> QCoro::Task<void> {
        try {
            auto task = work();
            co_await task;
            sample.ok = true;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "failed: %s\n", error.what());
        }
        done = true;
        loop.quit();
    };
    auto running = body();
    if (!done)
        loop.exec();
    sample.seconds = clock.nsecsElapsed() / 1e9;
    sample.longestStallMs = meter.longestMs();
    return sample;
}

} // namespace

int main(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--serve") == 0)
            return runUploadServer(argc, argv);
    }
    BenchHome home;
    QCoreApplication app(argc, argv);
    int seconds = 3600;
    int rounds = 2;
    QString video;
    const QStringList arguments = app.arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--seconds"))
            seconds = arguments.value(++i).toInt();
        else if (arguments[i] == QLatin1String("--rounds"))
            rounds = arguments.value(++i).toInt();
        else
            video = arguments[i];
    }
    QTemporaryDir work(QStringLiteral("/tmp/bench_caption_XXXXXX"));
    if (video.isEmpty()) {
        video = work.filePath(QStringLiteral("long.mp4"));
        std::fprintf(stderr, "making a %d s clip ...\n", seconds);
        std::fflush(stderr);
        makeClip(video, seconds);
    }
    const QString output = work.filePath(QStringLiteral("temp_audio.mp3"));

    double handTotal = 0;
    double veloTotal = 0;
    for (int round = 1; round <= rounds; ++round) {
        const Sample hand = byHand(video, output);
        AudioExtraction extraction;
        const Sample velo = onTheLoop([&] { return extraction.run(video, output); });
        if (!hand.ok || !velo.ok)
            return 1;
        handTotal += hand.seconds;
        veloTotal += velo.seconds;
        std::fprintf(stderr,
                     "round %d: by hand %.2f s (stall %.2f ms), AudioExtraction %.2f s "
                     "(stall %.2f ms)\n",
                     round, hand.seconds, hand.longestStallMs, velo.seconds, velo.longestStallMs);
        std::fflush(stderr);
    }
    std::fprintf(stderr, "extraction: AudioExtraction / by hand = %.3f\n", veloTotal / handTotal);

    QProcess server;
    server.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--serve")});
    server.waitForReadyRead(60000);
    const QByteArray port = server.readLine().mid(5).trimmed();
    qputenv("VELO_UPLOAD_BASE_URL", "http://127.0.0.1:" + port);
    const Sample upload = onTheLoop(
        [&] { return UploadAPI().uploadAudioFile(output, QStringLiteral("local/long.mp4")); });
    std::fprintf(stderr, "upload of %.1f MiB: %.2f s, stall %.2f ms\n",
                 QFileInfo(output).size() / 1048576.0, upload.seconds, upload.longestStallMs);
    server.kill();
    server.waitForFinished();
    return upload.ok ? 0 : 1;
}
