#include "TitleSearch.h"

#include "BitapMatcher.h"

#include <QRegularExpression>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <vector>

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

// Below this many titles per thread, one thread matches quicker than several.
constexpr qsizetype titlesPerThread = 2048;

// Its own pool: the search itself may run on the global one, which must not wait on itself.
QThreadPool& matchingPool() {
    static QThreadPool pool;
    return pool;
}

QList<TitleSearch::Match> matchRange(const BitapMatcher& matcher, const QStringList& titles,
                                     qsizetype begin, qsizetype end) {
    QList<TitleSearch::Match> found;
    for (qsizetype i = begin; i < end; ++i) {
        if (const std::optional<double> score = matcher.score(titles[i]))
            found.append({i, *score});
    }
    return found;
}

// Large lists are split among the cores; the calling thread matches the first part itself.
QList<TitleSearch::Match> matchBitap(const QStringList& titles, const QString& query) {
    const BitapMatcher matcher(query);
    const qsizetype parts = std::clamp<qsizetype>(titles.size() / titlesPerThread, 1,
                                                  std::max(1, QThread::idealThreadCount()));
    const qsizetype step = (titles.size() + parts - 1) / parts;
    std::vector<QFuture<QList<TitleSearch::Match>>> others;
    for (qsizetype part = 1; part < parts; ++part) {
        const qsizetype begin = part * step;
        const qsizetype end = std::min(begin + step, titles.size());
        others.push_back(QtConcurrent::run(&matchingPool(), [&matcher, &titles, begin, end] {
            return matchRange(matcher, titles, begin, end);
        }));
    }
    QList<TitleSearch::Match> found = matchRange(matcher, titles, 0, std::min(step, titles.size()));
    for (QFuture<QList<TitleSearch::Match>>& part : others)
        found.append(part.result());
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
