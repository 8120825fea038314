#include "StdoutCapture.h"

#include <cstdio>
#include <unistd.h>

StdoutCapture::StdoutCapture() {
    _file.open();
    std::fflush(stdout);
    _savedStdout = dup(STDOUT_FILENO);
    dup2(_file.handle(), STDOUT_FILENO);
}

// What was captured goes on to the real output afterwards, so a failure reported by the test
// framework while capturing is still seen in the test log.
StdoutCapture::~StdoutCapture() {
    const QByteArray captured = text().toUtf8();
    dup2(_savedStdout, STDOUT_FILENO);
    close(_savedStdout);
    std::fwrite(captured.constData(), 1, static_cast<size_t>(captured.size()), stdout);
    std::fflush(stdout);
}

QString StdoutCapture::text() {
    std::fflush(stdout);
    QFile reader(_file.fileName());
    reader.open(QIODevice::ReadOnly);
    return QString::fromUtf8(reader.readAll());
}

QStringList StdoutCapture::lines() {
    QStringList all = text().split(QLatin1Char('\n'));
    if (!all.isEmpty() && all.last().isEmpty())
        all.removeLast();
    return all;
}
