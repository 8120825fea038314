/*
 * Keeps the preferences as rows of an SQLite table and brings files of older versions up to the
 * current schema as they are opened. Opening goes in a fixed order: the file gets its permissions,
 * then the connection opens, then the schema steps run, together with the takeover of an old INI
 * file. Later writes change one row and, in the same transaction, either update the mirror or note
 * the key as pending. The kind column written with a row decides how readAll turns its text back
 * into a value.
 */
#include "PreferencesFile.h"

#include "AppError.h"
#include "Log.h"
#include "PreferencesMirror.h"
#include "SqliteTransaction.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <algorithm>
#include <sqlite3.h>

namespace {

// These numbers are stored in the kind column of existing files, so changing one would make rows
// already written read as the wrong type.
constexpr int textKind = 0;
constexpr int listKind = 1;

QString encodeList(const QStringList& list) {
    return QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact));
}

// Reverses encodeList. An item that is not a string becomes an empty text rather than an error:
// ["a", 1] yields "a" and "".
QStringList decodeList(const QString& text) {
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isArray())
        throw AppError(QStringLiteral("A list in the preferences store is not a JSON array"));
    QStringList list;
    for (const QJsonValue& item : document.array())
        list << item.toString();
    return list;
}

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const char* const companions[] = {"", "-wal", "-shm"};

// The file may hold the account key (where there is no keychain), so only its owner may read it.
// SQLite gives the -wal and -shm files the mode of the database; files of earlier versions are
// tightened too.
QString readableByOwnerOnly(const QString& path) {
    // NewOnly makes the open fail when the file exists, so stored data is never truncated. A new
    // file has the narrow mode before SQLite writes anything into it.
    QFile created(path);
    if (created.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly))
        created.close();
    for (const char* suffix : companions) {
        const QString file = path + QLatin1String(suffix);
        // A failure here is only logged, so the preferences still open where permissions cannot be
        // changed.
        if (QFile::exists(file) && QFile::permissions(file) != ownerOnly &&
            !QFile::setPermissions(file, ownerOnly))
            Log::line(QStringLiteral("Could not make the preferences file private: ") + file);
    }
    return path;
}

} // namespace

PreferencesFile::NewerVersion::NewerVersion(qint64 version)
    : AppError(QStringLiteral("The preferences store was written by a newer version")),
      _version(version) {}

// SQLite's extended codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267,
// and 267 & 0xff is 11, which is SQLITE_CORRUPT.
bool PreferencesFile::isDamage(int sqliteCode) {
    const int primary = sqliteCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

QString PreferencesFile::moveAside(const QString& path) {
    const QString aside = path + QStringLiteral(".damaged-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The suffix goes after the new name, so the moved -wal file still belongs to the moved
    // database. QFile::rename does not overwrite, so a name already taken ends in the exception.
    for (const char* suffix : companions) {
        const QString file = path + QLatin1String(suffix);
        if (QFile::exists(file) && !QFile::rename(file, aside + QLatin1String(suffix)))
            throw AppError(QStringLiteral("Could not move the damaged preferences file ") + file +
                           QStringLiteral(" aside"));
    }
    return aside;
}

PreferencesFile::PreferencesFile(const QString& path, const QString& legacyIniPath)
    : _connection(readableByOwnerOnly(path)) {
    // Committed writes survive the process being killed; only a power cut may lose the latest.
    _connection.execute("PRAGMA journal_mode = WAL");
    _connection.execute("PRAGMA synchronous = NORMAL");
    prepareSchema(legacyIniPath);
}

// All steps and the legacy entries share one transaction, so a failure on the way leaves the file
// at the version it had.
void PreferencesFile::prepareSchema(const QString& legacyIniPath) {
    SqliteTransaction transaction(_connection);
    // The reading statement is done with before any step runs: a step may drop a table, which
    // SQLite refuses while a statement is still reading.
    const qint64 version = [this] {
        auto read = _connection.prepare(QStringLiteral("PRAGMA user_version"));
        return read.step() ? read.column(0).toLongLong() : qint64(0);
    }();
    _openedVersion = version;
    if (version > schemaVersion)
        throw NewerVersion(version);
    if (version == schemaVersion)
        return transaction.commit();
    // Only a file at version 0 takes in the INI file; one that turns up beside an upgraded store
    // is ignored.
    const bool migrating = version == 0 && QFile::exists(legacyIniPath);
    if (version == 0) {
        // Stops at version 1 so that the old entries are inserted before the next step runs. That
        // step copies the stored keys into caption_index_pending; rows added after it through
        // putRow would never be marked for the index.
        PreferencesSchema::upgrade(_connection, 0, 1);
        if (migrating)
            insertLegacyEntries(legacyIniPath);
    }
    // A version 0 file has had its first step above, so it goes on from 1; creating the
    // preferences table twice would fail. A file at version 2 runs only the last step.
    PreferencesSchema::upgrade(_connection, std::max<qint64>(version, 1), schemaVersion);
    transaction.commit();
    // The INI file is deleted only after the commit, so a failed migration can be tried again from
    // it.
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
    // Uses putRow rather than put, as the transaction is already open and the pending table does
    // not exist yet at version 1.
    for (const QString& key : legacy.allKeys())
        putRow(key, legacy.value(key));
}

QHash<QString, QVariant> PreferencesFile::readAll() {
    auto statement =
        _connection.prepare(QStringLiteral("SELECT key, kind, value FROM preferences"));
    QHash<QString, QVariant> entries;
    // An SQLite error from step() is raised outside the try block, so it ends the whole read and
    // reaches the caller instead of counting as one bad entry.
    while (statement.step()) {
        const QString key = statement.column(0).toString();
        const QString value = statement.column(2).toString();
        try {
            const int kind = statement.column(1).toInt();
            if (kind != textKind && kind != listKind)
                throw AppError(QStringLiteral("Unknown kind %1").arg(kind));
            entries.insert(key, kind == listKind ? QVariant(decodeList(value)) : QVariant(value));
        } catch (const AppError& error) {
            // One bad entry costs that entry, not the user's other choices.
            Log::line(QStringLiteral("Skipped the unreadable preferences entry ") + key +
                      QStringLiteral(": ") + error.text());
        }
    }
    return entries;
}

void PreferencesFile::put(const QString& key, const QVariant& value) {
    SqliteTransaction transaction(_connection);
    putRow(key, value);
    if (_mirror) {
        _mirror->put(_connection, key, value);
        // Clears a mark left by an earlier write without a mirror, since the mirror now has the
        // current value.
        takenIn(key);
    } else {
        markPending(key);
    }
    transaction.commit();
}

// Writes the row alone; the transaction and the pending mark are the caller's business. A value
// that is not a QStringList is stored as its toString() text.
void PreferencesFile::putRow(const QString& key, const QVariant& value) {
    const bool isList = value.typeId() == QMetaType::QStringList;
    auto statement = _connection.prepare(
        QStringLiteral("INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?, ?, ?)"));
    statement.bind({key, isList ? listKind : textKind,
                    isList ? encodeList(value.toStringList()) : value.toString()});
    statement.run();
}

void PreferencesFile::remove(const QString& key) {
    SqliteTransaction transaction(_connection);
    auto statement = _connection.prepare(QStringLiteral("DELETE FROM preferences WHERE key = ?"));
    statement.bind({key});
    statement.run();
    if (_mirror) {
        _mirror->remove(_connection, key);
        takenIn(key);
    } else {
        // A removed key is marked too, so a pending key may have no row in preferences.
        markPending(key);
    }
    transaction.commit();
}

void PreferencesFile::tidy() {
    if (_mirror)
        _mirror->tidy(_connection);
}

void PreferencesFile::markPending(const QString& key) {
    // The key is the table's primary key, so OR IGNORE lets repeated writes of one key leave a
    // single mark.
    auto statement = _connection.prepare(
        QStringLiteral("INSERT OR IGNORE INTO caption_index_pending (key) VALUES (?)"));
    statement.bind({key});
    statement.run();
}

void PreferencesFile::takenIn(const QString& key) {
    auto statement =
        _connection.prepare(QStringLiteral("DELETE FROM caption_index_pending WHERE key = ?"));
    statement.bind({key});
    statement.run();
}
