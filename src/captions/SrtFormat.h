#pragma once

#include "GeneratedCaption.h"

#include <QList>
#include <QString>

// The SubRip (.srt) text of a list of cues, as written to the Captions folder for the user.
namespace SrtFormat {

// Numbered cues, each followed by an empty line; line feeds only.
QString write(const QList<GeneratedCaption>& cues);
// The file's name for a media title and caption language.
QString fileName(const QString& title, const QString& languageNameEn);

} // namespace SrtFormat
