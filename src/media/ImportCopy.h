#pragma once

#include <QString>

// The copy of a picked media file in the application folder. Blocking: run it off the UI thread.
namespace ImportCopy {

struct Placement {
    QString path;
    // True for a file of the folder reused as it is; false for a staged copy, to be committed
    // under its name (LibraryFileCommit).
    bool reused = false;
};

// A file in `folder` of the picked file's name, or of a numbered variant of it ("clip (2).mp4"),
// with the same content is reused as it is; otherwise the file is copied into a staged file of
// the folder. A copy that fails part-way leaves nothing behind. Throws AppError when the source
// cannot be read or the folder refuses the copy.
Placement into(const QString& source, const QString& folder);

constexpr qint64 blockBytes = 4 * 1024 * 1024;

} // namespace ImportCopy
