/*
 * Runs a program as a coroutine and returns its exit code and error output. A nonzero exit code is
 * an ordinary result; only a failed start or a crash throws.
 */
#include "ChildProcess.h"

#include "AppError.h"
#include "ProcessEnd.h"

#include <QProcess>
#include <qcoro/qcorosignal.h>

namespace ChildProcess {

QCoro::Task<Outcome> run(QString program, QStringList arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    ProcessEnd end(process);
    process.start();
    // A start that failed at once is already back in NotRunning, so the wait is skipped.
    if (process.state() != QProcess::NotRunning)
        co_await qCoro(&end, &ProcessEnd::ended);
    if (process.error() == QProcess::FailedToStart || process.exitStatus() == QProcess::CrashExit)
        throw AppError(program + QStringLiteral(": ") + process.errorString());
    co_return Outcome{process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
}

} // namespace ChildProcess
