#pragma once

#include "EntrySubtitleFiles.h"

#include <QList>
#include <QString>

// The subtitle files that lie beside an imported video, named after it ("film.srt",
// "film.en.srt", "film.eng.vtt", "film.ass" for "film.mkv"): they come into the library with it.
// Blocking: run it off the UI thread.
namespace SidecarSubtitles {

// Sorted by name.
QList<EntrySubtitleFiles::File> beside(const QString& videoPath);

// Copies them in as the subtitle files of the library's copy `mediaPath`, each logged. Yields how
// many could not be copied; each failure is logged and the others are still copied.
int bringIn(const QString& videoPath, const QString& mediaPath);

} // namespace SidecarSubtitles
