#pragma once

#include "HistoryRecord.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The rows of the last loaded library for list views; one role per column, named like it.
class VideoListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("VideoBloc.videos provides it")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit VideoListModel(QObject* parent = nullptr);

    void setRows(QList<HistoryRecord> rows);
    int count() const { return int(_rows.size()); }
    // The row as a map of its columns; empty when out of range.
    Q_INVOKABLE QVariantMap get(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<HistoryRecord> _rows;
};
