#include "VideoListModel.h"

#include "Background.h"
#include "VideoHistorySchema.h"

VideoListModel::VideoListModel(QObject* parent) : QAbstractListModel(parent) {}

void VideoListModel::setRows(QList<HistoryRecord> rows) {
    const bool countChanges = rows.size() != _rows.size();
    beginResetModel();
    _rows.swap(rows);
    endResetModel();
    if (countChanges)
        emit countChanged();
    // Freeing a large library takes milliseconds; the UI thread does not wait for it.
    if (!rows.isEmpty())
        Background::run([released = std::move(rows)] { Q_UNUSED(released); });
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
