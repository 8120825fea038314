#include "VideoListModel.h"

#include "VideoHistorySchema.h"

#include <QHash>
#include <QSet>
#include <algorithm>

VideoListModel::VideoListModel(QObject* parent) : QAbstractListModel(parent) {}

namespace {

// Beyond this many row operations (a new search's results over a large library), row by row
// costs a scan of the list and a view update per operation and would hold up the window.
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

} // namespace

void VideoListModel::setRows(const QList<HistoryRecord>& rows) {
    const qsizetype countBefore = _rows.size();
    // From or to an empty list it is one insertion or one removal either way.
    if (_rows.isEmpty() || rows.isEmpty() || !applyRowByRow(rows))
        replaceAllRows(rows);
    if (_rows.size() != countBefore)
        emit countChanged();
}

bool VideoListModel::applyRowByRow(const QList<HistoryRecord>& rows) {
    QSet<QString> wanted;
    wanted.reserve(rows.size());
    for (const HistoryRecord& row : rows)
        wanted.insert(row.path());
    QHash<QString, qsizetype> kept;
    if (rowOperations(rows, wanted, kept) > maxRowOperations)
        return false;
    removeRowsOutside(wanted);
    placeRows(rows, kept);
    if (_rows.size() > rows.size()) {
        // Only a list that names a path twice leaves rows over.
        beginRemoveRows({}, int(rows.size()), int(_rows.size() - 1));
        _rows.resize(rows.size());
        endRemoveRows();
    }
    return true;
}

qsizetype VideoListModel::rowOperations(const QList<HistoryRecord>& rows,
                                        const QSet<QString>& wanted,
                                        QHash<QString, qsizetype>& kept) const {
    qsizetype operations = 0;
    kept.reserve(_rows.size());
    bool removing = false;
    for (qsizetype i = 0; i < _rows.size(); ++i) {
        const QString path = _rows[i].path();
        const bool removed = !wanted.contains(path);
        if (removed && !removing)
            ++operations;
        removing = removed;
        if (!removed)
            kept.insert(path, i);
    }
    // Kept rows outside the longest run already in order are moved; new rows come in runs.
    QList<qsizetype> order;
    order.reserve(kept.size());
    bool inserting = false;
    for (const HistoryRecord& row : rows) {
        const auto found = kept.constFind(row.path());
        const bool inserted = found == kept.cend();
        if (inserted && !inserting)
            ++operations;
        inserting = inserted;
        if (!inserted)
            order.append(*found);
    }
    return operations + order.size() - longestIncreasing(order);
}

void VideoListModel::replaceAllRows(const QList<HistoryRecord>& rows) {
    if (!_rows.isEmpty()) {
        beginRemoveRows({}, 0, int(_rows.size() - 1));
        _rows.clear();
        endRemoveRows();
    }
    if (!rows.isEmpty()) {
        beginInsertRows({}, 0, int(rows.size() - 1));
        _rows = rows;
        endInsertRows();
    }
}

void VideoListModel::removeRowsOutside(const QSet<QString>& wanted) {
    for (qsizetype end = _rows.size(); end > 0;) {
        if (wanted.contains(_rows[end - 1].path())) {
            --end;
            continue;
        }
        qsizetype first = end - 1;
        while (first > 0 && !wanted.contains(_rows[first - 1].path()))
            --first;
        beginRemoveRows({}, int(first), int(end - 1));
        _rows.remove(first, end - first);
        endRemoveRows();
        end = first;
    }
}

void VideoListModel::placeRows(const QList<HistoryRecord>& rows,
                               const QHash<QString, qsizetype>& present) {
    for (qsizetype i = 0; i < rows.size();) {
        const QString path = rows[i].path();
        if (i < _rows.size() && _rows[i].path() == path) {
            if (!(_rows[i] == rows[i])) {
                _rows[i] = rows[i];
                emit dataChanged(index(int(i)), index(int(i)));
            }
            ++i;
            continue;
        }
        qsizetype from = -1;
        if (present.contains(path)) {
            for (qsizetype j = i + 1; j < _rows.size() && from < 0; ++j) {
                if (_rows[j].path() == path)
                    from = j;
            }
        }
        if (from >= 0) {
            // The row is compared (and updated) at its new place on the next turn.
            beginMoveRows({}, int(from), int(from), {}, int(i));
            _rows.move(from, i);
            endMoveRows();
            continue;
        }
        qsizetype end = i + 1;
        while (end < rows.size() && !present.contains(rows[end].path()))
            ++end;
        beginInsertRows({}, int(i), int(end - 1));
        _rows.insert(i, end - i, HistoryRecord());
        std::copy(rows.begin() + i, rows.begin() + end, _rows.begin() + i);
        endInsertRows();
        i = end;
    }
}

QVariantMap VideoListModel::get(int row) const {
    if (row < 0 || row >= _rows.size())
        return {};
    return _rows[row].toVariantMap();
}

int VideoListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant VideoListModel::data(const QModelIndex& index, int role) const {
    const QStringList& columns = VideoHistorySchema::columns();
    const int column = role - IdRole;
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        column < 0 || column >= columns.size())
        return {};
    return _rows[index.row()].value(columns[column]);
}

QHash<int, QByteArray> VideoListModel::roleNames() const {
    static const QHash<int, QByteArray> names = [] {
        QHash<int, QByteArray> built;
        const QStringList& columns = VideoHistorySchema::columns();
        for (int column = 0; column < columns.size(); ++column)
            built.insert(IdRole + column, columns[column].toUtf8());
        return built;
    }();
    return names;
}
