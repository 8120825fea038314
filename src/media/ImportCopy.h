#pragma once

#include <QString>

// The copy of a picked media file in the application folder. Blocking: run it off the UI thread.
namespace ImportCopy {

// Where the picked file lives in `folder` afterwards: a file of the same name and the same content
// is reused as it is; otherwise the file is copied under the first free name ("clip.mp4",
// "clip (2).mp4" ...). The copy is written under a temporary name and renamed once complete.
// Throws AppError when the source cannot be read or the folder refuses the copy.
QString into(const QString& source, const QString& folder);

bool sameContent(const QString& first, const QString& second);

constexpr qint64 blockBytes = 4 * 1024 * 1024;

} // namespace ImportCopy
