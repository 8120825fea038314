#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "LanguageList.h"

// The list state of one opening of the language sheet: the search query and the entries it
// leaves. Each opening starts with an empty query and the whole list.
class LanguageSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QVariantList entries READ entries NOTIFY queryChanged)

public:
    explicit LanguageSheetState(QObject* parent = nullptr);

    QString query() const { return _query; }
    void setQuery(const QString& query);
    QVariantList entries() const { return LanguageList::toVariantList(_entries); }
    const QList<LanguageOption>& entryList() const { return _entries; }

    Q_INVOKABLE void clear();

signals:
    void queryChanged();

private:
    QString _query;
    QList<LanguageOption> _entries;
};
