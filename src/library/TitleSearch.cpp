#include "TitleSearch.h"

#include "BitapMatcher.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// Too long for Bitap: the title matches when it holds any of the query's words.
constexpr double wordMatchScore = 0.5;

QList<TitleSearch::Match> matchWords(const QStringList& titles, const QString& query) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = query.split(blanks, Qt::SkipEmptyParts);
    QList<TitleSearch::Match> found;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const QString& title = titles[i];
        if (std::any_of(words.begin(), words.end(),
                        [&](const QString& word) { return title.contains(word); }))
            found.append({i, wordMatchScore});
    }
    return found;
}

QList<TitleSearch::Match> matchBitap(const QStringList& titles, const QString& query) {
    const BitapMatcher matcher(query);
    QList<TitleSearch::Match> found;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        if (const std::optional<double> score = matcher.score(titles[i]))
            found.append({i, *score});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.score < b.score; });
    return found;
}

} // namespace

TitleSearch::TitleSearch(QList<HistoryRecord> records) : _records(std::move(records)) {
    const QString title = QStringLiteral("title");
    _titles.reserve(_records.size());
    for (const HistoryRecord& record : std::as_const(_records))
        _titles.append(record.value(title).toString().toLower());
}

QList<TitleSearch::Match> TitleSearch::matches(const QString& query) const {
    const QString lowered = query.toLower();
    if (lowered.size() > BitapMatcher::maxQueryLength)
        return matchWords(_titles, lowered);
    return matchBitap(_titles, lowered);
}

QList<HistoryRecord> TitleSearch::search(const QString& query) const {
    if (query.isEmpty())
        return _records;
    QList<HistoryRecord> found;
    for (const Match& match : matches(query))
        found.append(_records[match.index]);
    return found;
}
