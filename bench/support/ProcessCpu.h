#pragma once

#include <QFile>
#include <QList>
#include <unistd.h>

// CPU seconds (user + system) a process used so far, from /proc.
inline double processCpu(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = stat.readAll().split(')').last().trimmed().split(' ');
    // After the command: state is field 3, utime 14 and stime 15 (1-based, whole line).
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / sysconf(_SC_CLK_TCK);
}
