#pragma once

#include "GeneratedCaption.h"

#include <QList>
#include <QString>

// "Save captions as": a cue list written to a file the user chose.
namespace SubtitleFileWriter {

// Writes the cues to `path` in UTF-8, as WebVTT for a ".vtt" name and as SubRip for ".srt" (any
// letter case). The file is replaced only once the whole text is written, so a failed save leaves
// an existing file as it was. Blocking: run it off the UI thread. Throws AppError on any failure,
// an unsupported extension included.
void save(const QString& path, const QList<GeneratedCaption>& cues);

} // namespace SubtitleFileWriter
