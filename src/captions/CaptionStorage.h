#pragma once

#include "GeneratedCaption.h"

#include <QList>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// Captions kept for later: a JSON array in the preferences store under "<hash>_<language>", which
// the player reads back, and an SRT file (SrtFormat) in the Captions folder, written for the user
// only.
namespace CaptionStorage {

QString key(const QString& hash, const QString& languageNameEn);

// The cues stored for this media and language, or nothing (both logged). Raises when the stored
// text is not a JSON array of cues.
std::optional<QList<GeneratedCaption>> getStoredCaptions(const QString& hash,
                                                         const QString& languageNameEn);
// Replaces both copies. Never raises: a failure of one copy is logged and the other is still
// written.
QCoro::Task<void> storeCaptions(QList<GeneratedCaption> cues, QString hash, QString title,
                                QString languageNameEn);

} // namespace CaptionStorage
