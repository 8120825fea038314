#pragma once

#include <QString>

// The blocking forms of DirectoryHelper's operations, for code that already runs off the UI
// thread (the database thread). They write the same log lines and throw the same errors.
namespace FolderProcedures {

// <Documents>/Korvane/Velo, created when missing; throws AppError.
QString korvaneDirectory();
// The application folder's "Captions", created when missing; throws AppError.
QString captionsDirectory();
// The application folder's "Subtitles", where the subtitle files of entries are kept, created
// when missing; throws AppError.
QString subtitlesDirectory();
// True when the file exists and its first byte can be read; never throws.
bool verifyVideoFile(const QString& path);

} // namespace FolderProcedures
