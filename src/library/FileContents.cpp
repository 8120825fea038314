#include "FileContents.h"

#include "AppError.h"

#include <QFile>
#include <cstring>

namespace {

constexpr qint64 blockBytes = 4 * 1024 * 1024;

} // namespace

namespace FileContents {

bool same(const QString& first, const QString& second) {
    QFile a(first);
    QFile b(second);
    if (!a.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Cannot read ") + first + QStringLiteral(": ") +
                       a.errorString());
    if (!b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    QByteArray blockA(blockBytes, Qt::Uninitialized);
    QByteArray blockB(blockBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 readA = a.read(blockA.data(), blockA.size());
        const qint64 readB = b.read(blockB.data(), blockB.size());
        if (readA < 0)
            throw AppError(QStringLiteral("Cannot read ") + first + QStringLiteral(": ") +
                           a.errorString());
        if (readA != readB)
            return false;
        if (readA == 0)
            return true;
        if (std::memcmp(blockA.constData(), blockB.constData(), static_cast<size_t>(readA)) != 0)
            return false;
    }
}

} // namespace FileContents
