#include "FreeFileName.h"

namespace FreeFileName {

QString candidate(const QString& fileName, int number) {
    if (number <= 1)
        return fileName;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > 0;
    const QString stem = hasExtension ? fileName.left(dot) : fileName;
    const QString extension = hasExtension ? fileName.mid(dot) : QString();
    return stem + QStringLiteral(" (%1)").arg(number) + extension;
}

} // namespace FreeFileName
