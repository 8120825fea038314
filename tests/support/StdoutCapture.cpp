#include "StdoutCapture.h"

#include <cstdio>
#include <unistd.h>

StdoutCapture::StdoutCapture() {
    _file.open();
    std::fflush(stdout);
    _savedStdout = dup(STDOUT_FILENO);
    dup2(_file.handle(), STDOUT_FILENO);
}

StdoutCapture::~StdoutCapture() {
    std::fflush(stdout);
    dup2(_savedStdout, STDOUT_FILENO);
    close(_savedStdout);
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
