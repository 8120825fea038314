/*
 * Searches the captions of the medias in _medias asynchronously and publishes the hits as rows in
 * order of start time. search() numbers each call, the coroutine queries the index, and the
 * continuation replaces the rows only if no later call was made. Until then the earlier rows stay.
 */
#include "CaptionSearchState.h"

#include "AppError.h"
#include "CaptionIndex.h"
#include "CaptionSearchText.h"
#include "CaptionSetKey.h"
#include "Log.h"

#include <QVariantMap>
#include <algorithm>
#include <qcoro/qcorofuture.h>

namespace {

// More lines than one video usually says a word.
constexpr int lineLimit = 200;

// Drops the milliseconds and shows hours only from one hour up: 65000 gives "01:05", 3725000 gives
// "01:02:05".
QString timeText(qint64 ms) {
    const qint64 seconds = ms / 1000;
    const QString minutesAndSeconds = QStringLiteral("%1:%2")
                                          .arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'))
                                          .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return seconds >= 3600 ? QStringLiteral("%1:").arg(seconds / 3600, 2, 10, QLatin1Char('0')) +
                                 minutesAndSeconds
                           : minutesAndSeconds;
}

// Takes its arguments by value because the coroutine can outlive the caller's variables once it
// suspends. A failed wait is logged and becomes an empty list, the same as no hits.
QCoro::Task<QList<CaptionHit>> searchMedia(QString typed, QStringList medias) {
    auto searching = CaptionIndex::instance().search(typed, lineLimit, medias);
    try {
        co_return co_await searching;
    } catch (...) {
        Log::line(QStringLiteral("Could not search the captions: ") + describeCurrentError());
        co_return QList<CaptionHit>{};
    }
}

} // namespace

CaptionSearchState::CaptionSearchState(QObject* parent) : QObject(parent) {}

void CaptionSearchState::search(const QString& typed) {
    // Counted before the empty check, so clearing the query also makes a running search's answer
    // stale.
    const quint64 generation = ++_generation;
    if (typed.trimmed().isEmpty() || _medias.isEmpty()) {
        _lines.clear();
        _linesQuery.clear();
        emit linesChanged();
        return;
    }
    QCoro::connect(searchMedia(typed, _medias), this, [this, generation](QList<CaptionHit> hits) {
        if (generation != _generation)
            return;
        // Hits with equal start times keep the order the index gave them.
        std::stable_sort(hits.begin(), hits.end(), [](const CaptionHit& a, const CaptionHit& b) {
            return a.startMs < b.startMs;
        });
        _lines.clear();
        for (const CaptionHit& hit : hits)
            _lines.append(QVariantMap{
                {QStringLiteral("startMs"), hit.startMs},
                {QStringLiteral("timeText"), timeText(hit.startMs)},
                {QStringLiteral("language"), CaptionSetKey::languageCode(hit.languageNameEn)},
                {QStringLiteral("text"), hit.text}});
        emit linesChanged();
    });
}

QString CaptionSearchState::highlighted(const QString& lineText, const QString& colour) const {
    return CaptionSearchText::highlighted(lineText, _linesQuery, colour);
}
