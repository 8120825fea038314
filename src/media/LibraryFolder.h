#pragma once

#include <QString>

// Files in the application folder: the names the program keeps for itself, the temporary files
// imports write, and the moves that give them their final names. A name is taken by a move that
// fails instead of replacing a file, so nothing an import did not write is ever replaced, whatever
// appeared in the folder meanwhile.
namespace LibraryFolder {

// A name the program keeps in the application folder for itself: the library database and its
// journals, the Captions and Subtitles folders, the preferences, and the temporary names of
// imports, downloads and caption jobs. Letter case is ignored, as Windows does.
bool isProgramName(const QString& fileName);

// An empty file of the import's own in `folder`, under a temporary name ending with `suffix`,
// to be written and then committed. Throws AppError when the folder refuses it.
QString stage(const QString& folder, const QString& suffix);

// Moves `from` to `to` unless `to` exists; false when it does. Throws AppError on other failures.
bool moveUnlessTaken(const QString& from, const QString& to);

// Moves `from` into `folder` under the first numbered variant of `name` (FreeFileName), from
// `number` on, that is not a program's name and holds no file; yields its path and leaves
// `number` at that variant. Throws AppError when a move fails for another reason.
QString moveToFreeName(const QString& from, const QString& folder, const QString& name,
                       int& number);

} // namespace LibraryFolder
