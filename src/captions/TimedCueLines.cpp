#include "TimedCueLines.h"

#include "SubtitleTimestamp.h"

namespace {

bool isDigits(QStringView text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

class CueCollector {
public:
    explicit CueCollector(const std::function<QString(QStringView)>& cleanLine)
        : _cleanLine(cleanLine) {}

    void start(TimedCueLines::Span span) {
        finish();
        _span = span;
    }
    bool open() const { return _span.has_value(); }
    void addLine(QStringView line) {
        const QString cleaned = _cleanLine(line);
        if (cleaned.isEmpty())
            return;
        if (!_text.isEmpty())
            _text += QLatin1Char('\n');
        _text += cleaned;
    }
    void finish() {
        if (_span && _span->endMs >= _span->startMs && !_text.isEmpty())
            _cues.append(CaptionCue{_span->startMs, _span->endMs, _text});
        _span.reset();
        _text.clear();
    }
    QList<CaptionCue> take() {
        finish();
        return std::move(_cues);
    }

private:
    const std::function<QString(QStringView)>& _cleanLine;
    std::optional<TimedCueLines::Span> _span;
    QString _text;
    QList<CaptionCue> _cues;
};

} // namespace

namespace TimedCueLines {

std::optional<Span> parseTiming(QStringView line) {
    const qsizetype arrow = line.indexOf(u"-->");
    if (arrow < 0)
        return std::nullopt;
    const QStringView afterArrow = line.sliced(arrow + 3).trimmed();
    qsizetype endLength = 0;
    while (endLength < afterArrow.size() && !afterArrow[endLength].isSpace())
        ++endLength;
    const std::optional<qint64> start = SubtitleTimestamp::parse(line.first(arrow).trimmed());
    const std::optional<qint64> end = SubtitleTimestamp::parse(afterArrow.first(endLength));
    if (!start || !end)
        return std::nullopt;
    return Span{*start, *end};
}

QList<QStringView> splitLines(QStringView text) {
    QList<QStringView> lines;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n' && text[i] != u'\r')
            continue;
        lines.append(text.sliced(lineStart, i - lineStart));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        lineStart = i + 1;
    }
    if (lineStart < text.size())
        lines.append(text.sliced(lineStart));
    return lines;
}

QList<CaptionCue> read(QStringView text, const std::function<QString(QStringView)>& cleanLine) {
    const QList<QStringView> lines = splitLines(text);
    CueCollector cues(cleanLine);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView line = lines[i];
        if (const std::optional<Span> span = parseTiming(line)) {
            cues.start(*span);
            continue;
        }
        if (!cues.open())
            continue;
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty()) {
            cues.finish();
            continue;
        }
        if (isDigits(trimmed) && i + 1 < lines.size() && parseTiming(lines[i + 1])) {
            cues.finish();
            continue;
        }
        cues.addLine(line);
    }
    return cues.take();
}

} // namespace TimedCueLines
