#pragma once

#include "HistoryRecord.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QtQml/qqmlregistration.h>

// Rows of the library for list views; one role per column, named like it (delegates take the
// roles as required properties: `required property var title`). A new list is applied
// row by row (rows matched by path are removed, inserted, moved or changed, never reset), so views
// keep their delegates and scroll position. A list that would take more than a few dozen row
// operations (a search's results over a large library) replaces the rows in one removal and one
// insertion instead.
class VideoListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("VideoBloc.videos provides it")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // One per column, in the order of VideoHistorySchema::columns().
    enum Role {
        IdRole = Qt::UserRole,
        TitleRole,
        SafeTitleRole,
        DurationRole,
        PathRole,
        ThumbnailRole,
        VideoIdRole,
        ContentUrlRole,
        ContentIdRole,
        WatchTimeRole,
        LastSeenRole,
        FileHashRole,
        IsVideoRole,
        OriginalFileNameRole,
        OriginalFileFormatRole,
    };
    Q_ENUM(Role)

    explicit VideoListModel(QObject* parent = nullptr);

    void setRows(const QList<HistoryRecord>& rows);
    const QList<HistoryRecord>& rows() const { return _rows; }
    int count() const { return int(_rows.size()); }
    // The row as a map of its columns; empty when out of range.
    Q_INVOKABLE QVariantMap get(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    // False, changing nothing, when it would take too many row operations.
    bool applyRowByRow(const QList<HistoryRecord>& rows);
    // Removed runs, rows moved and inserted runs that applying `rows` row by row would take;
    // fills `kept` with the paths of the rows that stay.
    qsizetype rowOperations(const QList<HistoryRecord>& rows, const QSet<QString>& wanted,
                            QHash<QString, qsizetype>& kept) const;
    void replaceAllRows(const QList<HistoryRecord>& rows);
    void removeRowsOutside(const QSet<QString>& wanted);
    // Brings the remaining rows (their paths in `present`) into the order of `rows`, inserting
    // the missing ones.
    void placeRows(const QList<HistoryRecord>& rows, const QHash<QString, qsizetype>& present);

    QList<HistoryRecord> _rows;
};
