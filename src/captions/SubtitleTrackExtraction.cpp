/*
 * Extracts one subtitle track with FFmpeg without blocking the calling thread. run starts the
 * process, suspends until ended reports that it has stopped, then has the output parsed in the
 * background and returns the cues. The object owns a single process, so one run has to finish
 * before the next begins. outputKind and arguments are static and hold no state, which lets
 * SubtitleStreams use the same command for its blocking reads.
 */
#include "SubtitleTrackExtraction.h"

#include "AppError.h"
#include "Background.h"
#include "FfmpegExecutable.h"
#include "Log.h"

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorosignal.h>

SubtitleTrackExtraction::SubtitleTrackExtraction() {
    // Watches the state rather than finished(), which is not emitted when the program fails to
    // start.
    connect(&_process, &QProcess::stateChanged, this, [this](QProcess::ProcessState state) {
        if (state == QProcess::NotRunning)
            emit ended();
    });
}

SubtitleFileKind SubtitleTrackExtraction::outputKind(const QString& codec) {
    return codec == QLatin1String("ass") || codec == QLatin1String("ssa")
               ? SubtitleFileKind::SubStationAlpha
               : SubtitleFileKind::SubRip;
}

// The format is given with -f because "-" (standard output) has no extension to derive it from.
// streamIndex counts all streams of the file, not just subtitles.
QStringList SubtitleTrackExtraction::arguments(const QString& mediaPath, int streamIndex,
                                               SubtitleFileKind kind) {
    return {QStringLiteral("-nostdin"),
            QStringLiteral("-hide_banner"),
            QStringLiteral("-loglevel"),
            QStringLiteral("error"),
            QStringLiteral("-i"),
            mediaPath,
            QStringLiteral("-map"),
            QStringLiteral("0:%1").arg(streamIndex),
            QStringLiteral("-f"),
            kind == SubtitleFileKind::SubStationAlpha ? QStringLiteral("ass")
                                                      : QStringLiteral("srt"),
            QStringLiteral("-")};
}

// The texts are taken by value so that they live in the coroutine across its suspensions.
QCoro::Task<QList<CaptionCue>> SubtitleTrackExtraction::run(QString mediaPath, int streamIndex,
                                                            QString codec) {
    const SubtitleFileKind kind = outputKind(codec);
    _process.setProgram(FfmpegExecutable::path());
    _process.setArguments(arguments(mediaPath, streamIndex, kind));
    _process.setStandardInputFile(QProcess::nullDevice());
    // Started plainly: QCoro's start() waits 30 s for a program that does not exist.
    _process.start();
    // The state is checked before each wait: a start that has already failed would have emitted
    // ended too early to be caught.
    while (_process.state() != QProcess::NotRunning) {
        auto ending = qCoro(this, &SubtitleTrackExtraction::ended);
        co_await ending;
    }
    // A process that never started still reports a normal exit with code 0, so that case needs its
    // own test.
    const bool succeeded = _process.error() != QProcess::FailedToStart &&
                           _process.exitStatus() == QProcess::NormalExit &&
                           _process.exitCode() == 0;
    if (!succeeded) {
        const QString standardError = QString::fromUtf8(_process.readAllStandardError());
        // A program that did not start has written nothing, so the process's own error text is
        // logged instead.
        Log::line(QStringLiteral("Error reading subtitle track: ") +
                  (standardError.isEmpty() ? _process.errorString() : standardError));
        throw AppError(QStringLiteral("Could not read the subtitle track."));
    }
    const QByteArray bytes = _process.readAllStandardOutput();
    // Bytes and kind are copied into the task, so it does not touch this object from the other
    // thread.
    auto reading = Background::run([bytes, kind] { return SubtitleFileReader::read(bytes, kind); });
    const SubtitleFileContent content = co_await reading;
    if (!content.ok())
        throw AppError(content.error);
    co_return content.cues;
}

// The kill leads to ended, which resumes a waiting run; it then throws because the exit was not
// normal. Once the process has stopped this does nothing, and parsing already under way goes on.
void SubtitleTrackExtraction::cancel() {
    if (_process.state() != QProcess::NotRunning)
        _process.kill();
}
