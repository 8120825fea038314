#include "ChildProcess.h"

#include "AppError.h"

#include <QProcess>
#include <qcoro/qcorosignal.h>

namespace {

// One signal for both ways a run ends: it finished, or it could not be started (which Qt may
// report only after start() returned, and then without finished()).
class RunEnd : public QObject {
    Q_OBJECT

public:
    explicit RunEnd(QProcess& process) {
        connect(&process, &QProcess::finished, this, &RunEnd::ended);
        connect(&process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                emit ended();
        });
    }

signals:
    void ended();
};

} // namespace

namespace ChildProcess {

QCoro::Task<Outcome> run(QString program, QStringList arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    RunEnd end(process);
    process.start();
    if (process.state() != QProcess::NotRunning)
        co_await qCoro(&end, &RunEnd::ended);
    if (process.error() == QProcess::FailedToStart || process.exitStatus() == QProcess::CrashExit)
        throw AppError(program + QStringLiteral(": ") + process.errorString());
    co_return Outcome{process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
}

} // namespace ChildProcess

#include "ChildProcess.moc"
