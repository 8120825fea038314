#include "SrtFormat.h"

#include "SanitizeFileName.h"

namespace {

// The language name comes from the service: it stays as it is, except for what would lead the
// file out of the Captions folder or is not allowed in a file name.
QString fileNameSafe(QString text) {
    for (QChar& unit : text) {
        if (unit.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(unit))
            unit = u'_';
    }
    return text;
}

} // namespace

namespace SrtFormat {

QString write(const QList<GeneratedCaption>& cues) {
    QString srt;
    int number = 0;
    for (const GeneratedCaption& cue : cues) {
        srt += QString::number(++number) + QLatin1Char('\n');
        srt += cue.startTime + QStringLiteral(" --> ") + cue.endTime + QLatin1Char('\n');
        srt += cue.text + QStringLiteral("\n\n");
    }
    return srt;
}

QString fileName(const QString& title, const QString& languageNameEn) {
    return sanitizeFileName(title) + QLatin1Char('_') + fileNameSafe(languageNameEn) +
           QStringLiteral(".srt");
}

} // namespace SrtFormat
