#pragma once

#include "CaptionCue.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The subtitle file types Velo reads; .ass and .ssa share one reader.
enum class SubtitleFileKind { SubRip, WebVtt, SubStationAlpha };

// What reading a subtitle file came to: its cues, or why there are none.
struct SubtitleFileContent {
    QList<CaptionCue> cues;
    // Empty when the file was read; otherwise a sentence to show the user.
    QString error;
    // The text encoding the file was read in ("UTF-8", "UTF-16LE", "UTF-16BE", "windows-1252",
    // "ISO-8859-1"); empty when the file could not be read.
    QString encoding;
    // True when the encoding was a guess (no byte order mark, not UTF-8), so the view can say
    // which one was assumed.
    bool encodingAssumed = false;

    bool ok() const { return error.isEmpty(); }
};

// The entry point of the subtitle readers (SrtFormat, WebVttFormat, AssFormat).
namespace SubtitleFileReader {

// Larger files are refused unread: a subtitle file is a few hundred kilobytes.
constexpr qint64 maxFileBytes = 64 * 1024 * 1024;

// The kind a file name's extension names (any letter case), or nothing.
std::optional<SubtitleFileKind> kindFromFileName(const QString& fileName);

// The cues of a file's bytes, in the order the overlay takes them. An empty file or one without a
// single cue is an error.
SubtitleFileContent read(const QByteArray& bytes, SubtitleFileKind kind);

// Reads the file at `path`, its kind taken from its extension. Blocking: run it off the UI thread.
SubtitleFileContent readFile(const QString& path);

} // namespace SubtitleFileReader
