#include "HistoryRecord.h"

HistoryRecord::HistoryRecord(std::initializer_list<std::pair<QString, QVariant>> entries) {
    for (const auto& [key, value] : entries)
        set(key, value);
}

qsizetype HistoryRecord::indexOf(const QString& key) const {
    for (qsizetype i = 0; i < _entries.size(); ++i) {
        if (_entries[i].first == key)
            return i;
    }
    return -1;
}

void HistoryRecord::set(const QString& key, const QVariant& value) {
    const qsizetype index = indexOf(key);
    if (index < 0)
        _entries.append({key, value});
    else
        _entries[index].second = value;
}

QVariant HistoryRecord::value(const QString& key) const {
    const qsizetype index = indexOf(key);
    return index < 0 ? QVariant() : _entries[index].second;
}

bool HistoryRecord::contains(const QString& key) const {
    return indexOf(key) >= 0;
}

void HistoryRecord::remove(const QString& key) {
    const qsizetype index = indexOf(key);
    if (index >= 0)
        _entries.removeAt(index);
}

QStringList HistoryRecord::keys() const {
    QStringList result;
    result.reserve(_entries.size());
    for (const auto& entry : _entries)
        result << entry.first;
    return result;
}

QString HistoryRecord::path() const {
    return value(QStringLiteral("path")).toString();
}

QVariantMap HistoryRecord::toVariantMap() const {
    QVariantMap map;
    for (const auto& [key, value] : _entries)
        map.insert(key, value);
    return map;
}

bool HistoryRecord::operator==(const HistoryRecord& other) const {
    return _entries == other._entries;
}
