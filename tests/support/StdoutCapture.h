#pragma once

#include <QString>
#include <QTemporaryFile>

// Captures what the process writes to its real standard output (the debug log) between
// construction and destruction, by pointing file descriptor 1 at a temporary file; the text is
// passed on to the real output when the capture ends.
class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Everything written so far; the capture goes on.
    QString text();
    QStringList lines();

private:
    QTemporaryFile _file;
    int _savedStdout = -1;
};
