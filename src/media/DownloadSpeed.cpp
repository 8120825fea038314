/*
 * Divides by 1024 to reach the larger unit, so 1536 gives "1.50 MB/s".
 */
#include "DownloadSpeed.h"

#include "DecimalText.h"

QString formatDownloadSpeed(double kilobytesPerSecond) {
    if (kilobytesPerSecond >= 1024)
        return DecimalText::fixed(kilobytesPerSecond / 1024, 2) + QStringLiteral(" MB/s");
    return DecimalText::fixed(kilobytesPerSecond, 2) + QStringLiteral(" KB/s");
}
