#include "VideoListModel.h"

#include "VideoHistorySchema.h"

#include <algorithm>

VideoListModel::VideoListModel(QObject* parent) : QAbstractListModel(parent) {}

void VideoListModel::setRows(const QList<HistoryRecord>& rows) {
    apply(RowPlan::between(_rows, rows), rows, _revision);
}

bool VideoListModel::apply(const RowPlan& plan, const QList<HistoryRecord>& rows,
                           quint64 revision) {
    if (revision != _revision)
        return false;
    const qsizetype countBefore = _rows.size();
    for (const RowPlan::Step& step : plan.steps)
        replay(step, rows);
    // Same rows either way; sharing them keeps one copy of a large list.
    _rows = rows;
    ++_revision;
    if (_rows.size() != countBefore)
        emit countChanged();
    return true;
}

void VideoListModel::replay(const RowPlan::Step& step, const QList<HistoryRecord>& rows) {
    switch (step.kind) {
    case RowPlan::Kind::Remove:
        beginRemoveRows({}, int(step.first), int(step.first + step.count - 1));
        _rows.remove(step.first, step.count);
        endRemoveRows();
        break;
    case RowPlan::Kind::Move:
        beginMoveRows({}, int(step.first), int(step.first), {}, int(step.to));
        _rows.move(step.first, step.to);
        endMoveRows();
        break;
    case RowPlan::Kind::Insert:
        beginInsertRows({}, int(step.first), int(step.first + step.count - 1));
        _rows.insert(step.first, step.count, HistoryRecord());
        std::copy(rows.begin() + step.first, rows.begin() + step.first + step.count,
                  _rows.begin() + step.first);
        endInsertRows();
        break;
    case RowPlan::Kind::Change:
        _rows[step.first] = rows[step.first];
        emit dataChanged(index(int(step.first)), index(int(step.first)));
        break;
    case RowPlan::Kind::ReplaceAll:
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
        break;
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
