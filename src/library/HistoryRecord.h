#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <initializer_list>
#include <utility>

// One row of video_history as a map that keeps its keys in the order they were first set (the
// insert statement and the log lines list them in that order). An invalid QVariant stands for
// SQL NULL.
class HistoryRecord {
public:
    HistoryRecord() = default;
    HistoryRecord(std::initializer_list<std::pair<QString, QVariant>> entries);
    // Entries whose keys are known to be distinct (a row read back).
    explicit HistoryRecord(QList<std::pair<QString, QVariant>> entries)
        : _entries(std::move(entries)) {}

    // Keeps the position of a key that is already there.
    void set(const QString& key, const QVariant& value);
    // An invalid QVariant when the key is missing.
    QVariant value(const QString& key) const;
    bool contains(const QString& key) const;
    void remove(const QString& key);
    QStringList keys() const;
    qsizetype size() const { return _entries.size(); }

    QString path() const;
    QVariantMap toVariantMap() const;

    // Same keys in the same order with equal values.
    bool operator==(const HistoryRecord& other) const;

private:
    qsizetype indexOf(const QString& key) const;

    QList<std::pair<QString, QVariant>> _entries;
};
