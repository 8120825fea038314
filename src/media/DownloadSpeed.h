#pragma once

#include <QString>

// "2.00 MB/s" from 1024 KB/s up, "1023.50 KB/s" below.
QString formatDownloadSpeed(double kilobytesPerSecond);
