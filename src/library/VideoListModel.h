#pragma once

#include "HistoryRecord.h"
#include "RowPlan.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// Rows of the library for list views; one role per column, named like it (delegates take the
// roles as required properties: `required property var title`). A new list is applied
// row by row (see RowPlan: rows matched by path are removed, inserted, moved or changed, never
// reset), so views keep their delegates and scroll position. A large list is planned away from the
// UI thread (RowPlan::between) and only replayed here (apply).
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

    // Plans and applies at once: for short lists.
    void setRows(const QList<HistoryRecord>& rows);
    // Replays `plan`, made by RowPlan::between from the rows of `revision`, to show `rows`. False,
    // changing nothing, when the rows changed since: plan again.
    bool apply(const RowPlan& plan, const QList<HistoryRecord>& rows, quint64 revision);
    const QList<HistoryRecord>& rows() const { return _rows; }
    // Goes up with every change of the rows.
    quint64 revision() const { return _revision; }
    int count() const { return int(_rows.size()); }
    // The row as a map of its columns; empty when out of range.
    Q_INVOKABLE QVariantMap get(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    void replay(const RowPlan::Step& step, const QList<HistoryRecord>& rows);

    QList<HistoryRecord> _rows;
    quint64 _revision = 0;
};
