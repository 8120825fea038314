#pragma once

#include "SqliteConnection.h"

#include <QHash>
#include <QString>
#include <QVariant>

// The preferences as one SQLite table with a row per key, so writing one entry costs one entry
// however many caption sets the store holds. Values are texts or lists of texts. Used from one
// thread at a time; every method throws SqliteError or AppError.
class PreferencesFile {
public:
    // Opens or creates the file. A new file takes over the entries of the INI file that earlier
    // versions kept at `legacyIniPath`, which is then deleted.
    PreferencesFile(const QString& path, const QString& legacyIniPath);

    // Every entry: a QString or a QStringList per key.
    QHash<QString, QVariant> readAll();
    void put(const QString& key, const QVariant& value);
    void remove(const QString& key);

private:
    void prepareSchema(const QString& legacyIniPath);
    void insertLegacyEntries(const QString& legacyIniPath);

    SqliteConnection _connection;
};
