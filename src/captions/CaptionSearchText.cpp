/*
 * Folds caption lines and typed queries into one comparable form, so that the index, the queries
 * and the highlights agree. fold is the shared step: forIndex uses it with blanks around CJK
 * characters, while termsOf uses it without them and cuts the result into words and CJK runs.
 * matchQuery turns those terms into index syntax, and highlighted looks for the same terms in the
 * shown line. A change to fold has to reach the indexed text as well as the queries, or the two
 * stop matching.
 */
#include "CaptionSearchText.h"

#include <QList>
#include <QStringList>

namespace {

// Calls `visit(codePoint, index of its first unit)` for each code point of `text`.
template <typename Visit> void forEachCodePoint(const QString& text, Visit visit) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            visit(QChar::surrogateToUcs4(unit, text.at(i + 1)), i);
            ++i;
        } else {
            visit(char32_t(unit.unicode()), i);
        }
    }
}

bool isCjk(char32_t codePoint) {
    switch (QChar::script(codePoint)) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
    case QChar::Script_Hangul:
        return true;
    default:
        return false;
    }
}

// Marks go with accents and harakat; the tatweel only stretches a word.
bool isDropped(char32_t codePoint) {
    const QChar::Category category = QChar::category(codePoint);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing || codePoint == 0x0640;
}

bool isWordCharacter(char32_t codePoint) {
    return QChar::isLetterOrNumber(codePoint);
}

void append(QString& out, char32_t codePoint) {
    if (QChar::requiresSurrogates(codePoint)) {
        out.append(QChar(QChar::highSurrogate(codePoint)));
        out.append(QChar(QChar::lowSurrogate(codePoint)));
    } else {
        out.append(QChar(static_cast<char16_t>(codePoint)));
    }
}

// Decomposed, without marks, case-folded; CJK characters stand between blanks when `spaced`.
QString fold(const QString& text, bool spaced) {
    // Decomposing first splits an accented letter into its base and its marks, which the loop then
    // drops: "Café" comes out as "cafe".
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size() + 8);
    forEachCodePoint(decomposed, [&](char32_t codePoint, qsizetype) {
        if (isDropped(codePoint))
            return;
        if (spaced && isCjk(codePoint)) {
            out.append(QLatin1Char(' '));
            append(out, codePoint);
            out.append(QLatin1Char(' '));
        } else {
            append(out, codePoint);
        }
    });
    return out.toCaseFolded();
}

struct Term {
    QString folded;
    // A CJK run is found anywhere; a word only where a word starts.
    bool cjk = false;
};

// Splits at every character that is not a letter or number and wherever CJK meets another script:
// "abc字幕 12" gives abc, 字幕 and 12. Marks are gone by then, so an accent never cuts a word in two.
QList<Term> termsOf(const QString& typed) {
    QList<Term> terms;
    Term current;
    auto finish = [&] {
        if (!current.folded.isEmpty())
            terms.append(current);
        current = Term{};
    };
    const QString folded = fold(typed, false);
    forEachCodePoint(folded, [&](char32_t codePoint, qsizetype) {
        if (!isWordCharacter(codePoint)) {
            finish();
            return;
        }
        const bool cjk = isCjk(codePoint);
        if (cjk != current.cjk)
            finish();
        current.cjk = cjk;
        append(current.folded, codePoint);
    });
    finish();
    return terms;
}

QString quoted(const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString charactersApart(const QString& run) {
    QStringList characters;
    forEachCodePoint(run, [&](char32_t codePoint, qsizetype) {
        QString one;
        append(one, codePoint);
        characters.append(one);
    });
    return characters.join(QLatin1Char(' '));
}

} // namespace

namespace CaptionSearchText {

QString forIndex(const QString& text) {
    return fold(text, true);
}

// Typing "Café 字幕" gives "cafe"* "字 幕": the star sits outside the quotes, where FTS5 reads it as a
// prefix mark. The characters stand apart inside the phrase because forIndex sets them apart too.
QString matchQuery(const QString& typed) {
    QStringList parts;
    for (const Term& term : termsOf(typed)) {
        if (term.cjk)
            parts.append(quoted(charactersApart(term.folded)));
        // One letter would begin most words of the library.
        else if (term.folded.size() >= 2)
            parts.append(quoted(term.folded) + QLatin1Char('*'));
    }
    return parts.join(QLatin1Char(' '));
}

QString highlighted(const QString& text, const QString& typed, const QString& colour) {
    // The folded text with, for each of its UTF-16 units, the original unit it came from.
    QString folded;
    QList<qsizetype> origin;
    forEachCodePoint(text, [&](char32_t codePoint, qsizetype start) {
        QString one;
        append(one, codePoint);
        // Folding a code point can change its length, as when a ligature becomes two letters or a
        // mark becomes nothing; `origin` grows by as many units as `folded`, so the two stay in
        // step.
        const QString part = fold(one, false);
        folded.append(part);
        for (qsizetype i = 0; i < part.size(); ++i)
            origin.append(start);
    });
    QList<bool> marked(text.size(), false);
    for (const Term& term : termsOf(typed)) {
        for (qsizetype at = folded.indexOf(term.folded); at >= 0;
             at = folded.indexOf(term.folded, at + 1)) {
            // A word term counts only where a word starts. A CJK character before it also ends the
            // previous word, since forIndex puts a blank there.
            if (!term.cjk && at > 0 && folded.at(at - 1).isLetterOrNumber() &&
                !isCjk(folded.at(at - 1).unicode()))
                continue;
            const qsizetype first = origin.at(at);
            const qsizetype endFolded = at + term.folded.size();
            // The end is where the next folded unit came from, so dropped marks after the last
            // letter are marked too. When a term ends inside an expanded character both ends
            // coincide, and the loop below still marks one unit.
            const qsizetype last = endFolded < origin.size() ? origin.at(endFolded) : text.size();
            for (qsizetype i = first; i < std::max(last, first + 1); ++i)
                marked[i] = true;
        }
    }
    QString out;
    bool open = false;
    // Overlapping matches have merged in `marked`, so tags open and close only where the flag
    // changes and never nest.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (marked.at(i) != open) {
            out += marked.at(i)
                       ? QStringLiteral("<b><font color=\"") + colour + QStringLiteral("\">")
                       : QStringLiteral("</font></b>");
            open = marked.at(i);
        }
        out += QString(text.at(i)).toHtmlEscaped();
    }
    if (open)
        out += QStringLiteral("</font></b>");
    return out;
}

} // namespace CaptionSearchText
