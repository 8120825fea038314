#pragma once

#include <QString>

// Deleting the files of a library entry. A row only names the files, and a row can hold any path
// (a database edited by hand, an entry from an older version), so only files that really lie in
// the application folder are ever deleted. Blocking: run it off the UI thread.
namespace AppFileRemoval {

// Deletes the file at `path` when it is a file inside <Documents>/Korvane/Velo and tells whether
// it did. A missing file or a folder is left alone; a file elsewhere (also through a link) is left
// alone and logged. Throws AppError when the deletion fails.
bool removeIfInsideAppFolder(const QString& path);

} // namespace AppFileRemoval
