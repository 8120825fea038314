#include "RowPlan.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

// Beyond this many row operations, row by row costs a view update per operation and would hold up
// the window longer than replacing the rows.
constexpr qsizetype maxRowOperations = 64;

// Length of the longest increasing run, not necessarily contiguous, of `values`.
qsizetype longestIncreasing(const QList<qsizetype>& values) {
    QList<qsizetype> tails;
    for (qsizetype value : values) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), value);
        if (at == tails.end())
            tails.append(value);
        else
            *at = value;
    }
    return tails.size();
}

// Removed runs, rows moved and inserted runs that going row by row would take; fills `kept` with
// the paths of the shown rows that stay.
qsizetype rowOperations(const QStringList& shown, const QStringList& wanted,
                        const QSet<QString>& wantedSet, QHash<QString, qsizetype>& kept) {
    qsizetype operations = 0;
    kept.reserve(shown.size());
    bool removing = false;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const bool removed = !wantedSet.contains(shown[i]);
        if (removed && !removing)
            ++operations;
        removing = removed;
        if (!removed)
            kept.insert(shown[i], i);
    }
    // Kept rows outside the longest run already in order are moved; new rows come in runs.
    QList<qsizetype> order;
    order.reserve(kept.size());
    bool inserting = false;
    for (const QString& path : wanted) {
        const auto found = kept.constFind(path);
        const bool inserted = found == kept.cend();
        if (inserted && !inserting)
            ++operations;
        inserting = inserted;
        if (!inserted)
            order.append(*found);
    }
    return operations + order.size() - longestIncreasing(order);
}

QStringList pathsOf(const QList<HistoryRecord>& rows) {
    QStringList paths;
    paths.reserve(rows.size());
    for (const HistoryRecord& row : rows)
        paths.append(row.path());
    return paths;
}

// Works out the steps on a copy of the shown rows, exactly as the model will replay them.
class RowByRow {
public:
    RowByRow(const QList<HistoryRecord>& shown, QStringList shownPaths,
             const QList<HistoryRecord>& wanted, const QStringList& wantedPaths)
        : _rows(shown), _paths(std::move(shownPaths)), _wanted(wanted), _wantedPaths(wantedPaths) {}

    QList<RowPlan::Step> steps(const QSet<QString>& wantedSet,
                               const QHash<QString, qsizetype>& present) {
        removeRowsOutside(wantedSet);
        placeRows(present);
        if (_paths.size() > _wantedPaths.size()) {
            // Only a list that names a path twice leaves rows over.
            const qsizetype extra = _paths.size() - _wantedPaths.size();
            _steps.append({RowPlan::Kind::Remove, _wantedPaths.size(), extra});
        }
        return _steps;
    }

private:
    void remove(qsizetype first, qsizetype count) {
        _steps.append({RowPlan::Kind::Remove, first, count});
        _rows.remove(first, count);
        _paths.remove(first, count);
    }

    void removeRowsOutside(const QSet<QString>& wantedSet) {
        for (qsizetype end = _paths.size(); end > 0;) {
            if (wantedSet.contains(_paths[end - 1])) {
                --end;
                continue;
            }
            qsizetype first = end - 1;
            while (first > 0 && !wantedSet.contains(_paths[first - 1]))
                --first;
            remove(first, end - first);
            end = first;
        }
    }

    // Brings the remaining rows (their paths in `present`) into the wanted order, inserting the
    // missing ones.
    void placeRows(const QHash<QString, qsizetype>& present) {
        for (qsizetype i = 0; i < _wantedPaths.size();) {
            const QString& path = _wantedPaths[i];
            if (i < _paths.size() && _paths[i] == path) {
                if (!(_rows[i] == _wanted[i])) {
                    _steps.append({RowPlan::Kind::Change, i});
                    _rows[i] = _wanted[i];
                }
                ++i;
                continue;
            }
            qsizetype from = present.contains(path) ? _paths.indexOf(path, i + 1) : -1;
            if (from >= 0) {
                // The row is compared (and changed) at its new place on the next turn.
                _steps.append({RowPlan::Kind::Move, from, 1, i});
                _rows.move(from, i);
                _paths.move(from, i);
                continue;
            }
            qsizetype end = i + 1;
            while (end < _wantedPaths.size() && !present.contains(_wantedPaths[end]))
                ++end;
            _steps.append({RowPlan::Kind::Insert, i, end - i});
            _rows.insert(i, end - i, HistoryRecord());
            std::copy(_wanted.begin() + i, _wanted.begin() + end, _rows.begin() + i);
            _paths.insert(i, end - i, QString());
            std::copy(_wantedPaths.begin() + i, _wantedPaths.begin() + end, _paths.begin() + i);
            i = end;
        }
    }

    QList<HistoryRecord> _rows;
    QStringList _paths;
    const QList<HistoryRecord>& _wanted;
    const QStringList& _wantedPaths;
    QList<RowPlan::Step> _steps;
};

} // namespace

RowPlan RowPlan::between(const QList<HistoryRecord>& shown, const QList<HistoryRecord>& wanted) {
    if (shown.isEmpty() && wanted.isEmpty())
        return {};
    // From or to an empty list it is one insertion or one removal either way.
    if (shown.isEmpty() || wanted.isEmpty())
        return {{{Kind::ReplaceAll}}};
    QStringList shownPaths = pathsOf(shown);
    const QStringList wantedPaths = pathsOf(wanted);
    const QSet<QString> wantedSet(wantedPaths.cbegin(), wantedPaths.cend());
    QHash<QString, qsizetype> kept;
    if (rowOperations(shownPaths, wantedPaths, wantedSet, kept) > maxRowOperations)
        return {{{Kind::ReplaceAll}}};
    return {RowByRow(shown, std::move(shownPaths), wanted, wantedPaths).steps(wantedSet, kept)};
}
