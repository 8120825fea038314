#pragma once

#include "EntrySubtitleFiles.h"

#include <QList>
#include <QString>

// The subtitle files that lie beside an imported video, named after it ("film.srt",
// "film.en.srt", "film.eng.vtt", "film.ass" for "film.mkv"): they come into the library with it.
// Such a file comes from wherever the video came from, so it is read as any outside input: only a
// regular file (a link counts by its target) of a subtitle file's size is read, and only one that
// holds subtitles is kept. Blocking: run it off the UI thread.
namespace SidecarSubtitles {

// Sorted by name.
QList<EntrySubtitleFiles::File> beside(const QString& videoPath);

// What bringIn() did not keep; each file is logged with the reason.
struct LeftOut {
    // Not read (no regular file, too large, unreadable) or not written.
    int failed = 0;
    // Read, but no subtitles were found in it.
    int withoutSubtitles = 0;
};

// Keeps the ones that hold subtitles as the subtitle files of the library's copy `mediaPath`,
// each logged; a file left out does not hold up the others.
LeftOut bringIn(const QString& videoPath, const QString& mediaPath);

} // namespace SidecarSubtitles
