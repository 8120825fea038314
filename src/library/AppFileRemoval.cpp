#include "AppFileRemoval.h"

#include "AppError.h"
#include "AppFolders.h"
#include "Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr Qt::CaseSensitivity pathCase =
#ifdef Q_OS_WIN
    Qt::CaseInsensitive;
#else
    Qt::CaseSensitive;
#endif

bool liesInside(const QString& canonicalFile, const QString& canonicalFolder) {
    return !canonicalFolder.isEmpty() &&
           canonicalFile.startsWith(canonicalFolder + QLatin1Char('/'), pathCase);
}

} // namespace

namespace AppFileRemoval {

bool removeIfInsideAppFolder(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return false;
    const QString appFolder =
        QFileInfo(QDir(AppFolders::documentsFolder()).filePath(QStringLiteral("Korvane/Velo")))
            .canonicalFilePath();
    if (!liesInside(info.canonicalFilePath(), appFolder)) {
        Log::line(QStringLiteral("Not deleted, outside the application folder: ") + path);
        return false;
    }
    QFile file(path);
    if (!file.remove())
        throw AppError(QStringLiteral("Could not delete ") + path + QStringLiteral(": ") +
                       file.errorString());
    return true;
}

} // namespace AppFileRemoval
