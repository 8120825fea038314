/*
 * Breaks a long caption into two lines of similar width by trying the allowed blanks in turn and
 * measuring both sides.
 */
#include "SubtitleLineBalancer.h"

#include <QFontMetricsF>
#include <QStringList>
#include <cmath>
#include <limits>

namespace SubtitleLineBalancer {

namespace {

constexpr qsizetype longestUnbrokenWordCount = 7;

// Only the first line of a text counts: a line feed inside a caption ends the measured line.
qreal lineWidth(const QFontMetricsF& metrics, QStringView line, qreal maxWidth) {
    const qsizetype lineFeed = line.indexOf(u'\n');
    const QStringView firstLine = lineFeed < 0 ? line : line.first(lineFeed);
    // Capped at the available width: if both halves are wider than that, their difference is 0 and
    // the earliest such split wins.
    return std::min(metrics.horizontalAdvance(firstLine.toString()), maxWidth);
}

} // namespace

QString balanceText(const QString& text, const QFont& font, qreal maxWidth) {
    const QStringList words = text.split(u' ');
    if (words.size() <= longestUnbrokenWordCount)
        return text;

    // Blank positions: word i starts right after blank i - 1.
    QList<qsizetype> blanks;
    for (qsizetype at = text.indexOf(u' '); at >= 0; at = text.indexOf(u' ', at + 1))
        blanks.append(at);

    const QFontMetricsF metrics(font);
    const QStringView whole(text);
    qsizetype bestBlank = -1;
    qreal bestDifference = std::numeric_limits<qreal>::infinity();
    // Keeps two words on each side: with eight words, split runs from 2 to 6, which is blanks[1]
    // to blanks[5]. The word limit above ensures at least one pass, so bestBlank is set
    // afterwards.
    for (qsizetype split = 2; split <= words.size() - 2; ++split) {
        const qsizetype blank = blanks[split - 1];
        const qreal first = lineWidth(metrics, whole.first(blank), maxWidth);
        const qreal second = lineWidth(metrics, whole.sliced(blank + 1), maxWidth);
        const qreal difference = std::abs(first - second);
        if (difference < bestDifference) {
            bestDifference = difference;
            bestBlank = blank;
        }
    }
    QString balanced = text;
    // The line feed replaces the blank, so the text keeps its length.
    balanced[bestBlank] = u'\n';
    return balanced;
}

} // namespace SubtitleLineBalancer
