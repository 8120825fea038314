#include "StackTrace.h"

#include <QStringList>

#if defined(__GLIBC__)
#include <cstdlib>
#include <execinfo.h>
#endif

QString currentStackTrace() {
#if defined(__GLIBC__)
    void* frames[32];
    const int count = backtrace(frames, 32);
    char** symbols = backtrace_symbols(frames, count);
    if (!symbols)
        return QString();
    QStringList lines;
    for (int i = 1; i < count; ++i)
        lines << QStringLiteral("#%1 %2").arg(i - 1).arg(QString::fromLocal8Bit(symbols[i]));
    std::free(symbols);
    return lines.join(QLatin1Char('\n'));
#else
    return QString();
#endif
}
