#pragma once

#include "AppError.h"
#include "PreferencesSchema.h"
#include "SqliteConnection.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>

class PreferencesMirror;

// The preferences as one SQLite table with a row per key, so writing one entry costs one entry
// however many caption sets the store holds. Values are texts or lists of texts. Each write is one
// transaction together with the mirror's update (the caption index); without a mirror the key is
// left in caption_index_pending for the next one to take in. Used from one thread at a time; every
// method throws SqliteError or AppError.
class PreferencesFile {
public:
    static constexpr qint64 schemaVersion = PreferencesSchema::version;

    // Raised when the file was written by a newer version of the program.
    class NewerVersion : public AppError {
    public:
        explicit NewerVersion(qint64 version);
        qint64 version() const { return _version; }

    private:
        qint64 _version;
    };

    // Opens or creates the file. A new file takes over the entries of the INI file that earlier
    // versions kept at `legacyIniPath`, which is then deleted.
    PreferencesFile(const QString& path, const QString& legacyIniPath);

    // Every entry: a QString or a QStringList per key. A row that cannot be read is left out and
    // logged.
    QHash<QString, QVariant> readAll();

    // Whether `error` says the file is not a sound SQLite database.
    static bool isDamage(int sqliteCode);
    // Moves the file and its -wal and -shm companions aside under a name ending in
    // ".damaged-<time>" and yields that name; throws AppError when the file cannot be moved.
    static QString moveAside(const QString& path);
    void put(const QString& key, const QVariant& value);
    void remove(const QString& key);
    // The mirror's upkeep after writes (see PreferencesMirror::tidy).
    void tidy();

    void setMirror(std::shared_ptr<PreferencesMirror> mirror) { _mirror = std::move(mirror); }
    // For work that reads or writes beside the entries on the file's own thread (the caption
    // index catching up).
    SqliteConnection& connection() { return _connection; }
    // The version the file had when it was opened (0 for a new file).
    qint64 openedVersion() const { return _openedVersion; }

private:
    void prepareSchema(const QString& legacyIniPath);
    void insertLegacyEntries(const QString& legacyIniPath);
    void putRow(const QString& key, const QVariant& value);
    void markPending(const QString& key);
    void takenIn(const QString& key);

    SqliteConnection _connection;
    std::shared_ptr<PreferencesMirror> _mirror;
    qint64 _openedVersion = 0;
};
