#include "AssFormat.h"

#include "SubtitleTimestamp.h"
#include "TimedCueLines.h"

#include <QVarLengthArray>
#include <algorithm>

namespace {

struct EventLayout {
    qsizetype fieldCount = 10;
    qsizetype start = 1;
    qsizetype end = 2;
    qsizetype text = 9;

    bool complete() const { return start >= 0 && end >= 0 && text == fieldCount - 1; }
};

EventLayout layoutOf(QStringView format) {
    EventLayout layout{0, -1, -1, -1};
    for (const QStringView field : format.split(u',')) {
        const QStringView name = field.trimmed();
        if (name.compare(u"Start", Qt::CaseInsensitive) == 0)
            layout.start = layout.fieldCount;
        else if (name.compare(u"End", Qt::CaseInsensitive) == 0)
            layout.end = layout.fieldCount;
        else if (name.compare(u"Text", Qt::CaseInsensitive) == 0)
            layout.text = layout.fieldCount;
        ++layout.fieldCount;
    }
    return layout;
}

// The value after "Key:" when the line starts with it, in any letter case.
std::optional<QStringView> valueAfter(QStringView line, QStringView key) {
    if (!line.startsWith(key, Qt::CaseInsensitive) || line.size() <= key.size() ||
        line[key.size()] != u':')
        return std::nullopt;
    return line.sliced(key.size() + 1);
}

using Fields = QVarLengthArray<QStringView, 16>;

// The fields of an event; the last one takes the rest of the line, commas included. Empty when
// the line has too few.
Fields fieldsOf(QStringView value, qsizetype count) {
    Fields fields;
    qsizetype fieldStart = 0;
    while (fields.size() < count - 1) {
        const qsizetype comma = value.indexOf(u',', fieldStart);
        if (comma < 0)
            return {};
        fields.append(value.sliced(fieldStart, comma - fieldStart));
        fieldStart = comma + 1;
    }
    fields.append(value.sliced(fieldStart));
    return fields;
}

// The drawing scale an override block leaves set ("\p1" starts a drawing, "\p0" ends it).
std::optional<bool> drawingAfter(QStringView block) {
    std::optional<bool> drawing;
    for (qsizetype at = block.indexOf(u"\\p"); at >= 0; at = block.indexOf(u"\\p", at + 2)) {
        qsizetype digitsEnd = at + 2;
        while (digitsEnd < block.size() && block[digitsEnd].isDigit())
            ++digitsEnd;
        if (digitsEnd > at + 2)
            drawing = block.sliced(at + 2, digitsEnd - at - 2).toInt() != 0;
    }
    return drawing;
}

QString plainText(QStringView text) {
    QString plain;
    plain.reserve(text.size());
    bool drawing = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'{') {
            const qsizetype close = text.indexOf(u'}', i + 1);
            if (close > 0) {
                drawing = drawingAfter(text.sliced(i + 1, close - i - 1)).value_or(drawing);
                i = close;
                continue;
            }
        }
        if (drawing)
            continue;
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar escape = text[i + 1];
            if (escape == u'N' || escape == u'n' || escape == u'h') {
                plain += escape == u'h' ? QLatin1Char(' ') : QLatin1Char('\n');
                ++i;
                continue;
            }
        }
        plain += c;
    }
    QString shown;
    shown.reserve(plain.size());
    for (const QStringView line : QStringView(plain).split(u'\n')) {
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (!shown.isEmpty())
            shown += QLatin1Char('\n');
        shown += trimmed;
    }
    return shown;
}

std::optional<CaptionCue> cueOf(QStringView dialogue, const EventLayout& layout) {
    const Fields fields = fieldsOf(dialogue, layout.fieldCount);
    if (fields.isEmpty())
        return std::nullopt;
    const std::optional<qint64> start = SubtitleTimestamp::parse(fields[layout.start].trimmed());
    const std::optional<qint64> end = SubtitleTimestamp::parse(fields[layout.end].trimmed());
    if (!start || !end || *end < *start)
        return std::nullopt;
    QString text = plainText(fields[layout.text]);
    if (text.isEmpty())
        return std::nullopt;
    return CaptionCue{*start, *end, std::move(text)};
}

// The same line drawn on several layers (a blurred copy under a sharp one) is shown once.
void dropLayeredCopies(QList<CaptionCue>& cues) {
    qsizetype kept = 0;
    for (qsizetype i = 0; i < cues.size(); ++i) {
        bool copy = false;
        for (qsizetype j = kept - 1; j >= 0 && cues[j].startMs == cues[i].startMs; --j)
            copy = copy || cues[j] == cues[i];
        if (copy)
            continue;
        if (kept != i)
            cues[kept] = std::move(cues[i]);
        ++kept;
    }
    cues.resize(kept);
}

} // namespace

namespace AssFormat {

QList<CaptionCue> read(QStringView text) {
    QList<CaptionCue> cues;
    bool inEvents = false;
    EventLayout layout;
    for (const QStringView rawLine : TimedCueLines::splitLines(text)) {
        const QStringView line = rawLine.trimmed();
        if (line.startsWith(u'[')) {
            inEvents = line.compare(u"[Events]", Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inEvents)
            continue;
        if (const std::optional<QStringView> format = valueAfter(line, u"Format")) {
            const EventLayout declared = layoutOf(*format);
            if (declared.complete())
                layout = declared;
            continue;
        }
        if (const std::optional<QStringView> dialogue = valueAfter(line, u"Dialogue")) {
            if (std::optional<CaptionCue> cue = cueOf(*dialogue, layout))
                cues.append(std::move(*cue));
        }
    }
    std::stable_sort(cues.begin(), cues.end(), [](const CaptionCue& a, const CaptionCue& b) {
        return a.startMs < b.startMs;
    });
    dropLayeredCopies(cues);
    return cues;
}

} // namespace AssFormat
