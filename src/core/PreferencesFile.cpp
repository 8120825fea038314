#include "PreferencesFile.h"

#include "AppError.h"
#include "Log.h"
#include "SqliteTransaction.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>

namespace {

constexpr int schemaVersion = 1;
constexpr int textKind = 0;
constexpr int listKind = 1;

QString encodeList(const QStringList& list) {
    return QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact));
}

QStringList decodeList(const QString& text) {
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isArray())
        throw AppError(QStringLiteral("A list in the preferences store is not a JSON array"));
    QStringList list;
    for (const QJsonValue& item : document.array())
        list << item.toString();
    return list;
}

} // namespace

PreferencesFile::PreferencesFile(const QString& path, const QString& legacyIniPath)
    : _connection(path) {
    // Committed writes survive the process being killed; only a power cut may lose the latest.
    _connection.execute("PRAGMA journal_mode = WAL");
    _connection.execute("PRAGMA synchronous = NORMAL");
    prepareSchema(legacyIniPath);
}

void PreferencesFile::prepareSchema(const QString& legacyIniPath) {
    SqliteTransaction transaction(_connection);
    auto read = _connection.prepare(QStringLiteral("PRAGMA user_version"));
    const qint64 version = read.step() ? read.column(0).toLongLong() : 0;
    if (version > schemaVersion)
        throw AppError(QStringLiteral("The preferences store was written by a newer version"));
    if (version == schemaVersion)
        return transaction.commit();
    _connection.execute("CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, "
                        "kind INTEGER NOT NULL, value TEXT NOT NULL) WITHOUT ROWID");
    const bool migrating = QFile::exists(legacyIniPath);
    if (migrating)
        insertLegacyEntries(legacyIniPath);
    _connection.execute("PRAGMA user_version = 1");
    transaction.commit();
    if (!migrating)
        return;
    // The old file would keep a stale copy of the account key in clear.
    if (QFile::remove(legacyIniPath))
        Log::line(QStringLiteral("Preferences moved from ") + legacyIniPath);
    else
        Log::line(QStringLiteral("Preferences moved, but the old file could not be deleted: ") +
                  legacyIniPath);
}

void PreferencesFile::insertLegacyEntries(const QString& legacyIniPath) {
    const QSettings legacy(legacyIniPath, QSettings::IniFormat);
    if (legacy.status() != QSettings::NoError)
        throw AppError(QStringLiteral("Could not read the old preferences file ") + legacyIniPath);
    for (const QString& key : legacy.allKeys())
        put(key, legacy.value(key));
}

QHash<QString, QVariant> PreferencesFile::readAll() {
    auto statement =
        _connection.prepare(QStringLiteral("SELECT key, kind, value FROM preferences"));
    QHash<QString, QVariant> entries;
    while (statement.step()) {
        const QString value = statement.column(2).toString();
        entries.insert(statement.column(0).toString(), statement.column(1).toInt() == listKind
                                                           ? QVariant(decodeList(value))
                                                           : QVariant(value));
    }
    return entries;
}

void PreferencesFile::put(const QString& key, const QVariant& value) {
    const bool isList = value.typeId() == QMetaType::QStringList;
    auto statement = _connection.prepare(
        QStringLiteral("INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?, ?, ?)"));
    statement.bind({key, isList ? listKind : textKind,
                    isList ? encodeList(value.toStringList()) : value.toString()});
    statement.run();
}

void PreferencesFile::remove(const QString& key) {
    auto statement = _connection.prepare(QStringLiteral("DELETE FROM preferences WHERE key = ?"));
    statement.bind({key});
    statement.run();
}
