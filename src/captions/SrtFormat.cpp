#include "SrtFormat.h"

#include "SanitizeFileName.h"
#include "TimedCueLines.h"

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

bool startsTag(QStringView line, qsizetype at) {
    if (at < line.size() && line[at] == u'/')
        ++at;
    return at < line.size() && line[at].isLetter();
}

// Drops HTML-like tags ("<i>", "</font>") and the ASS override blocks some files carry ("{\an8}");
// a "<" that opens no tag ("<3") stays.
QString cleanLine(QStringView line) {
    QString text;
    text.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        const bool opensTag = c == u'<' && startsTag(line, i + 1);
        const bool opensOverride = c == u'{' && i + 1 < line.size() && line[i + 1] == u'\\';
        if (opensTag || opensOverride) {
            const qsizetype close = line.indexOf(opensTag ? u'>' : u'}', i + 1);
            if (close > 0) {
                i = close;
                continue;
            }
        }
        text += c;
    }
    return text.trimmed();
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

QList<CaptionCue> read(QStringView text) {
    return TimedCueLines::read(text, cleanLine);
}

} // namespace SrtFormat
