#pragma once

#include <QStringList>

// The file types an import takes, by extension with its dot, lower case. Videos are copied and
// played as they are; audio files are converted to video by the media service.
namespace MediaFormats {

const QStringList& videoExtensions();
const QStringList& audioExtensions();
// The open dialog's filter of every type taken: "Media (*.mp4 *.mkv ...)".
QStringList nameFilters();

} // namespace MediaFormats
