#pragma once

#include "CaptionCue.h"
#include "GeneratedCaption.h"

#include <QList>
#include <QString>

// The SubRip (.srt) text of a list of cues, as written to the Captions folder for the user, and
// read from the user's own files.
namespace SrtFormat {

// Numbered cues, each followed by an empty line; line feeds only.
QString write(const QList<GeneratedCaption>& cues);
// The file's name for a media title and caption language.
QString fileName(const QString& title, const QString& languageNameEn);

// The cues of a SubRip text, in file order. Formatting tags (<i>, <font ...>, {\an8}) are dropped:
// the overlay draws every caption in the user's own style.
QList<CaptionCue> read(QStringView text);

} // namespace SrtFormat
