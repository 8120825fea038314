#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

// Putting a file that an import wrote into the application folder under its final name. The name
// is taken when the file is moved, by a move that fails instead of replacing a file, so nothing
// the import did not write is ever replaced, whatever appeared in the folder meanwhile.
namespace LibraryFileCommit {

// A name the program keeps in the application folder for itself: the library database and its
// journals, the Captions and Subtitles folders, the preferences, and the temporary names of
// imports, downloads and caption jobs. Letter case is ignored, as Windows does.
bool isProgramName(const QString& fileName);

// An empty file of the import's own in `folder`, under a temporary name ending with `suffix`,
// to be written and then committed. Throws AppError when the folder refuses it.
QString stage(const QString& folder, const QString& suffix);

// Moves `from` to `to` unless `to` exists; false when it does. Throws AppError on other failures.
bool moveUnlessTaken(const QString& from, const QString& to);

// Moves the staged file into `folder` under `fileName` (made safe), or under the first numbered
// variant of it ("clip (2).mp4" ...) that is not a program's name, holds no file and is no
// library row's path. Yields the final path. On failure the staged file is removed and the
// AppError thrown.
QCoro::Task<QString> commit(QString staged, QString folder, QString fileName);

} // namespace LibraryFileCommit
