#include "ProcessMappings.h"

#include <QFile>

bool libraryMapped(const QByteArray& fileName) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(fileName);
}
