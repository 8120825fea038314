#include "AudioExtraction.h"

#include "AppError.h"
#include "FfmpegExecutable.h"
#include "Log.h"

#include <qcoro/qcorosignal.h>

AudioExtraction::AudioExtraction() {
    connect(&_process, &QProcess::stateChanged, this, [this](QProcess::ProcessState state) {
        if (state == QProcess::NotRunning)
            emit ended();
    });
}

QStringList AudioExtraction::arguments(const QString& inputPath, const QString& outputPath) {
    return {QStringLiteral("-y"),
            QStringLiteral("-i"),
            inputPath,
            QStringLiteral("-q:a"),
            QStringLiteral("0"),
            QStringLiteral("-map"),
            QStringLiteral("a"),
            QStringLiteral("-c:a"),
            QStringLiteral("libmp3lame"),
            outputPath};
}

QCoro::Task<void> AudioExtraction::run(QString inputPath, QString outputPath) {
    _process.setProgram(FfmpegExecutable::path());
    _process.setArguments(arguments(inputPath, outputPath));
    _process.setStandardInputFile(QProcess::nullDevice());
    _process.setStandardOutputFile(QProcess::nullDevice());
    // Started plainly: QCoro's start() waits 30 s for a program that does not exist.
    _process.start();
    while (_process.state() != QProcess::NotRunning) {
        auto ending = qCoro(this, &AudioExtraction::ended);
        co_await ending;
    }
    const bool succeeded = _process.error() != QProcess::FailedToStart &&
                           _process.exitStatus() == QProcess::NormalExit &&
                           _process.exitCode() == 0;
    if (succeeded)
        co_return;
    const QString standardError = QString::fromUtf8(_process.readAllStandardError());
    Log::line(QStringLiteral("Error extracting audio: ") +
              (standardError.isEmpty() ? _process.errorString() : standardError));
    throw AppError(QStringLiteral("Error extracting audio to temp file."));
}

void AudioExtraction::cancel() {
    if (_process.state() != QProcess::NotRunning)
        _process.kill();
}
