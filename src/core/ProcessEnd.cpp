/*
 * Relays finished() and FailedToStart as ended(); other errors are ignored, so a crash is
 * signalled once, through finished().
 */
#include "ProcessEnd.h"

#include <QProcess>

ProcessEnd::ProcessEnd(QProcess& process) {
    connect(&process, &QProcess::finished, this, &ProcessEnd::ended);
    connect(&process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            emit ended();
    });
}
