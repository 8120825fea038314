#include "ProcessMappings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

bool libraryMapped(const QByteArray& fileName) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(fileName);
}

bool fileOpenHere(const QString& path) {
    const QString target = QFileInfo(path).canonicalFilePath();
    QDirIterator descriptors(QStringLiteral("/proc/self/fd"), QDir::Files | QDir::System);
    while (descriptors.hasNext())
        if (QFileInfo(descriptors.next()).symLinkTarget() == target)
            return true;
    return false;
}
