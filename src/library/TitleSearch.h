#pragma once

#include "HistoryRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

// Fuzzy search over the titles of one library list, built once per list so that each keystroke
// only matches. Immutable once built: searches may run on any thread.
class TitleSearch {
public:
    explicit TitleSearch(QList<HistoryRecord> records);

    const QList<HistoryRecord>& records() const { return _records; }
    // The entries matching `query`, best score first (equal scores keep the list's order); the
    // whole list for an empty query.
    QList<HistoryRecord> search(const QString& query) const;

    struct Match {
        qsizetype index;
        double score;
    };
    // The scored matches of a non-empty query, best first.
    QList<Match> matches(const QString& query) const;

private:
    QList<HistoryRecord> _records;
    QStringList _titles;
};
