/*
 * Clears staged entries that an earlier run left in the application folder. A coroutine finds the
 * folder, has the blocking removal done in the background and then logs what went. The start time
 * is passed all the way down, because it tells leftovers from entries that this run is using.
 */
#include "LeftoverTempFiles.h"

#include "AppError.h"
#include "Background.h"
#include "DirectoryHelper.h"
#include "Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

namespace {

// The newest of the times the entry reports: a folder a job still fills counts as recent.
QDateTime lastTouched(const QFileInfo& entry) {
    QDateTime touched = entry.lastModified();
    // A time the file system does not report is invalid and is left out of the comparison.
    if (entry.birthTime().isValid() && entry.birthTime() > touched)
        touched = entry.birthTime();
    if (entry.metadataChangeTime().isValid() && entry.metadataChangeTime() > touched)
        touched = entry.metadataChangeTime();
    return touched;
}

// Takes the time by value, since the coroutine's frame has to keep it across the waits.
QCoro::Task<void> removeFromAppFolderAsync(QDateTime startedAt) {
    try {
        auto locating = DirectoryHelper::getKorvaneDirectory();
        const QString folder = co_await locating;
        auto removing = Background::run(
            [folder, startedAt] { return LeftoverTempFiles::removeIn(folder, startedAt); });
        const QStringList removed = co_await removing;
        for (const QString& path : removed)
            Log::line(QStringLiteral("Removed leftover temporary file: ") + path);
    } catch (...) {
        Log::line(QStringLiteral("Error removing leftover temporary files: ") +
                  describeCurrentError());
    }
}

} // namespace

namespace LeftoverTempFiles {

// LibraryFolder::isProgramName() refuses the same prefixes as final names, so that an imported
// file is not swept up here; keep both lists alike.
QStringList prefixes() {
    return {QStringLiteral("caption_job_"), QStringLiteral(".download-"),
            QStringLiteral(".import-"), QStringLiteral(".incoming-")};
}

QStringList removeIn(const QString& folder, const QDateTime& startedAt) {
    QStringList patterns;
    for (const QString& prefix : prefixes())
        patterns << prefix + QLatin1Char('*');
    QStringList removed;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        patterns, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // With a start at 12:00, an entry modified at 11:58 whose metadata changed at 12:01 stays,
        // as does one touched at exactly 12:00. Symbolic links are left alone.
        if (entry.isSymLink() || lastTouched(entry) >= startedAt)
            continue;
        const bool gone = entry.isDir() ? QDir(entry.filePath()).removeRecursively()
                                        : QFile::remove(entry.filePath());
        // An entry that cannot be removed is logged and left out of the result, and the loop goes
        // on.
        if (gone)
            removed << entry.filePath();
        else
            Log::line(QStringLiteral("Could not remove leftover temporary file: ") +
                      entry.filePath());
    }
    return removed;
}

void removeFromAppFolder(const QDateTime& startedAt) {
    QCoro::connect(removeFromAppFolderAsync(startedAt), qApp, [] {});
}

} // namespace LeftoverTempFiles
