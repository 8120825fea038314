#pragma once

#include <QString>
#include <QVariant>

class SqliteConnection;

// Something kept in the preferences file beside the entries and derived from them (the caption
// index). The file calls it inside the transaction of each write, so the entries and what mirrors
// them are committed or rolled back together.
class PreferencesMirror {
public:
    virtual ~PreferencesMirror() = default;

    // `key` was set to `value`; throwing rolls the write back.
    virtual void put(SqliteConnection& connection, const QString& key, const QVariant& value) = 0;
    // `key` was removed; throwing rolls the removal back.
    virtual void remove(SqliteConnection& connection, const QString& key) = 0;
    // Upkeep the writes leave for later so that each stays short (merging the index), run after
    // them in transactions of its own. Losing it to a crash loses nothing.
    virtual void tidy(SqliteConnection& connection) = 0;
};
