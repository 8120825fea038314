#pragma once

#include "HistoryRecord.h"

#include <QList>

// The row operations that turn the rows a view shows into a new list of library rows (rows matched
// by path), worked out apart from the model so a large list can be planned away from the UI thread
// and only replayed on it. A change that would take more than a few dozen operations (a search's
// results over a large library) is planned as one removal and one insertion instead.
struct RowPlan {
    enum class Kind {
        // Rows [first, first + count) go.
        Remove,
        // The row at `first` moves to `to` (its place before the move).
        Move,
        // The new list's rows [first, first + count) come in at `first`.
        Insert,
        // The row at `first` takes the new list's row at `first` (same path, other columns).
        Change,
        // Everything shown goes, then the whole new list comes in.
        ReplaceAll,
    };
    struct Step {
        Kind kind;
        qsizetype first = 0;
        qsizetype count = 1;
        qsizetype to = 0;
    };

    QList<Step> steps;

    static RowPlan between(const QList<HistoryRecord>& shown, const QList<HistoryRecord>& wanted);
};
