#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Staged files and folders that a run cut short (a quit or a crash during a caption job's audio
// extraction or upload, a download or an import) leaves in the application folder.
namespace LeftoverTempFiles {

// The name prefixes of those entries: caption job folders, downloads and imports being staged.
QStringList prefixes();

// Removes the entries of `folder` (not below it) whose names start with one of the prefixes and
// that are older than `startedAt`, so that none a job of this run is using goes. Blocking; returns
// the removed paths.
QStringList removeIn(const QString& folder, const QDateTime& startedAt);

// Off the UI thread: the leftovers in the application folder from before `startedAt`, the
// start of this process.
void removeFromAppFolder(const QDateTime& startedAt);

} // namespace LeftoverTempFiles
