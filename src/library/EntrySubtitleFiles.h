#pragma once

#include "RegularFileContent.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The subtitle files of a library entry: kept in the application folder's "Subtitles" and named
// after the entry's media file with its language tag ("film (2).mkv.en.srt", "film (2).mkv.srt"),
// so that they are found again from the entry's path alone. The whole media file name is used,
// extension included, so that "film.mp4" and "film.mkv" never share them. Blocking: run every
// operation off the UI thread.
namespace EntrySubtitleFiles {

struct File {
    QString path;
    // A language code with an optional region or script ("en", "eng", "pt-BR", "zh-Hans"), or ""
    // when the file names none.
    QString languageTag;

    bool operator==(const File&) const = default;
};

// The subtitle extensions kept, lower case and without the dot: srt, vtt, ass, ssa.
const QStringList& extensions();

// True for a language code QLocale knows, with optional subtags: "en", "eng", "pt-BR".
bool isLanguageTag(const QString& tag);

// The language tag a subtitle file's name carries after `stem` ("film.en.srt" for "film" gives
// "en", "film.srt" gives ""), or nothing when the file is not a subtitle file named after `stem`.
std::optional<QString> languageTagAfter(const QString& subtitleFileName, const QString& stem);

// The tag a picked subtitle file's own name carries ("Some.Film.2019.fr.srt" gives "fr"), or ""
// (also for a name that is not a subtitle file's).
QString languageTagIn(const QString& subtitleFileName);

// The entry's files, sorted by name.
QList<File> list(const QString& mediaPath);

struct EntryFile {
    QString mediaPath;
    File file;
};
// The files of all the given entries, each with the entry it belongs to, from one listing of the
// folder. A name two entries could claim ("film.mkv.en.srt" for "film.mkv" and "film.mkv.en")
// goes to the longer entry name.
QList<EntryFile> listAll(const QStringList& mediaPaths);

// Larger subtitle files are refused before a byte of them is read.
constexpr qint64 maxFileBytes = 64 * 1024 * 1024;

// Keeps `content`, read from the subtitle file `sourceName` (its extension names the type), for
// the entry, under the entry's name with `languageTag` (ignored unless it is a language tag), or
// under a free numbered variant of it ("film.mkv.en (2).srt"); never over another file. A file of
// the entry with the same bytes is reused. The kept file is readable by others only where the
// source is, and writable by its owner only. Yields the stored path; throws AppError when the
// name is not a subtitle file's or the file cannot be written.
QString store(const QString& mediaPath, const QString& sourceName,
              const RegularFileContent::Content& content, const QString& languageTag);

// Reads `source` (a regular file of at most maxFileBytes) and keeps it as store() does. Throws
// AppError when it cannot be read or kept.
QString add(const QString& mediaPath, const QString& source, const QString& languageTag);

// Deletes the entry's files and tells how many. Throws AppError when one cannot be deleted. Left
// alone for media outside the application folder, whose own file stays too.
int removeAll(const QString& mediaPath);

} // namespace EntrySubtitleFiles
