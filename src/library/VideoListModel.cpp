#include "VideoListModel.h"

#include "VideoHistorySchema.h"

#include <QSet>

VideoListModel::VideoListModel(QObject* parent) : QAbstractListModel(parent) {}

void VideoListModel::setRows(const QList<HistoryRecord>& rows) {
    const qsizetype countBefore = _rows.size();
    QSet<QString> wanted;
    wanted.reserve(rows.size());
    for (const HistoryRecord& row : rows)
        wanted.insert(row.path());
    removeRowsOutside(wanted);
    placeRows(rows);
    if (_rows.size() > rows.size()) {
        // Only a list that names a path twice leaves rows over.
        beginRemoveRows({}, int(rows.size()), int(_rows.size() - 1));
        _rows.resize(rows.size());
        endRemoveRows();
    }
    if (_rows.size() != countBefore)
        emit countChanged();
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

void VideoListModel::placeRows(const QList<HistoryRecord>& rows) {
    QSet<QString> present;
    present.reserve(_rows.size());
    for (const HistoryRecord& row : std::as_const(_rows))
        present.insert(row.path());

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
    const int column = role - Qt::UserRole;
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        column < 0 || column >= columns.size())
        return {};
    return _rows[index.row()].value(columns[column]);
}

QHash<int, QByteArray> VideoListModel::roleNames() const {
    QHash<int, QByteArray> names;
    const QStringList& columns = VideoHistorySchema::columns();
    for (int i = 0; i < columns.size(); ++i)
        names.insert(Qt::UserRole + i, columns[i].toUtf8());
    return names;
}
