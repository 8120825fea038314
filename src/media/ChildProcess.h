#pragma once

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

// One run of an executable without a shell, awaited without blocking the event loop.
namespace ChildProcess {

struct Outcome {
    int exitCode = 0;
    QString standardError;
};

// Throws AppError when the program cannot be started or crashes.
QCoro::Task<Outcome> run(QString program, QStringList arguments);

} // namespace ChildProcess
