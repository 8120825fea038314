#include "WebVttFormat.h"

#include "SubtitleTimestamp.h"
#include "TimedCueLines.h"

namespace {

struct NamedReference {
    QLatin1String name;
    QChar character;
};

// The references WebVTT names, plus the two that HTML-trained writers also use.
constexpr NamedReference namedReferences[] = {
    {QLatin1String("amp"), QChar(u'&')},   {QLatin1String("lt"), QChar(u'<')},
    {QLatin1String("gt"), QChar(u'>')},    {QLatin1String("nbsp"), QChar(0x00A0)},
    {QLatin1String("lrm"), QChar(0x200E)}, {QLatin1String("rlm"), QChar(0x200F)},
    {QLatin1String("quot"), QChar(u'"')},  {QLatin1String("apos"), QChar(u'\'')}};

// The text a reference between "&" and ";" stands for, or nothing when it names none.
std::optional<QString> referenced(QStringView name) {
    if (name.startsWith(u'#')) {
        const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
        bool ok = false;
        const uint code = name.sliced(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        const char32_t character = code;
        return QString::fromUcs4(&character, 1);
    }
    for (const NamedReference& reference : namedReferences) {
        if (name == reference.name)
            return QString(reference.character);
    }
    return std::nullopt;
}

QString cleanLine(QStringView line) {
    constexpr qsizetype longestReference = 10;
    QString text;
    text.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'<') {
            const qsizetype close = line.indexOf(u'>', i + 1);
            if (close > 0) {
                i = close;
                continue;
            }
        }
        if (c == u'&') {
            const qsizetype end = line.indexOf(u';', i + 1);
            if (end > i + 1 && end - i <= longestReference) {
                if (const std::optional<QString> character =
                        referenced(line.sliced(i + 1, end - i - 1))) {
                    text += *character;
                    i = end;
                    continue;
                }
            }
        }
        text += c;
    }
    return text.trimmed();
}

QString escaped(QStringView line) {
    QString text;
    text.reserve(line.size());
    for (const QChar c : line) {
        if (c == u'&')
            text += QStringLiteral("&amp;");
        else if (c == u'<')
            text += QStringLiteral("&lt;");
        else if (c == u'>')
            text += QStringLiteral("&gt;");
        else
            text += c;
    }
    return text;
}

QString payload(const QString& text) {
    QStringList lines;
    for (const QStringView line : TimedCueLines::splitLines(text)) {
        if (!line.trimmed().isEmpty())
            lines.append(escaped(line));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

namespace WebVttFormat {

QString write(const QList<GeneratedCaption>& captions) {
    QString vtt = QStringLiteral("WEBVTT\n");
    for (const CaptionCue& cue : CaptionCue::fromCaptions(captions)) {
        if (!cue.isTimed() || cue.endMs <= cue.startMs)
            continue;
        vtt += QLatin1Char('\n') + SubtitleTimestamp::formatWebVtt(cue.startMs) +
               QStringLiteral(" --> ") + SubtitleTimestamp::formatWebVtt(cue.endMs) +
               QLatin1Char('\n');
        const QString lines = payload(cue.text);
        if (!lines.isEmpty())
            vtt += lines + QLatin1Char('\n');
    }
    return vtt;
}

QList<CaptionCue> read(QStringView text) {
    return TimedCueLines::read(text, cleanLine);
}

} // namespace WebVttFormat
