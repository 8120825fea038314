#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

// Putting a file that an import wrote (LibraryFolder::stage) into the application folder under its
// final name, one that neither a file nor a library row holds.
namespace LibraryFileCommit {

// Moves the staged file into `folder` under `fileName` (made safe), or under the first numbered
// variant of it ("clip (2).mp4" ...) that is not a program's name, holds no file and is no
// library row's path. Yields the final path. On failure the staged file is removed and the
// AppError thrown.
QCoro::Task<QString> commit(QString staged, QString folder, QString fileName);

} // namespace LibraryFileCommit
