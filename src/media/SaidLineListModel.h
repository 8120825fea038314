#pragma once

#include "CaptionIndexTable.h"
#include "HistoryRecord.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// One caption line found in the library, with the entry it was said in.
struct SaidLine {
    HistoryRecord entry;
    CaptionHit hit;
};

// The lines of "Said in your videos" for list views: the entry's title and picture roles, the
// line's time ("mm:ss"), short language code and text.
class SaidLineListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("CinemaTabState provides it")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // What the user typed when these lines were found.
    Q_PROPERTY(QString query READ query NOTIFY queryChanged)

public:
    enum Role {
        TitleRole = Qt::UserRole,
        IsVideoRole,
        ThumbnailRole,
        TimeRole,
        LanguageRole,
        TextRole
    };

    explicit SaidLineListModel(QObject* parent = nullptr);

    void setLines(QList<SaidLine> lines, const QString& query);
    QString query() const { return _query; }
    const QList<SaidLine>& lines() const { return _lines; }
    int count() const { return int(_lines.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
    void queryChanged();

private:
    QList<SaidLine> _lines;
    QString _query;
};
