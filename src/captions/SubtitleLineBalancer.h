#pragma once

#include <QFont>
#include <QString>

namespace SubtitleLineBalancer {

// A caption of more than seven words (split at single blanks) is broken once, at the blank that
// makes its two lines closest in width, each line keeping at least two words; the earliest split
// wins a tie. A line is measured as one line in `font`, at most `maxWidth` wide.
QString balanceText(const QString& text, const QFont& font, qreal maxWidth);

} // namespace SubtitleLineBalancer
