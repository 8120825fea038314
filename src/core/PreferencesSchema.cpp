#include "PreferencesSchema.h"

#include "SqliteConnection.h"

#include <array>

namespace PreferencesSchema {

namespace {

using Step = void (*)(SqliteConnection&);

// Step n takes a file of version n to version n + 1.
constexpr std::array<Step, 3> steps{
    [](SqliteConnection& connection) {
        connection.execute("CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, "
                           "kind INTEGER NOT NULL, value TEXT NOT NULL) WITHOUT ROWID");
    },
    [](SqliteConnection& connection) {
        // A set's lines have the rowids (set id << 24) + cue number, so replacing or dropping a
        // set is a rowid range, not a scan of the index.
        connection.execute("CREATE TABLE caption_sets (id INTEGER PRIMARY KEY, "
                           "key TEXT NOT NULL UNIQUE, media TEXT NOT NULL, "
                           "language TEXT NOT NULL, cues INTEGER NOT NULL)");
        connection.execute("CREATE INDEX caption_sets_media ON caption_sets (media)");
        // Two-letter prefixes are indexed, so the first letters typed find lines at once; more
        // prefix sizes would make every store of a set several times dearer.
        connection.execute("CREATE VIRTUAL TABLE caption_lines USING fts5(search, "
                           "text UNINDEXED, start_ms UNINDEXED, "
                           "tokenize = 'unicode61 remove_diacritics 2', prefix = '2')");
        connection.execute("CREATE TABLE caption_index_pending (key TEXT PRIMARY KEY NOT NULL) "
                           "WITHOUT ROWID");
        connection.execute("INSERT INTO caption_index_pending SELECT key FROM preferences");
    },
    [](SqliteConnection& connection) {
        // The index again, without the per-line sizes (they serve ranking, which searches do not
        // use) and without merging inside writes (the store's upkeep merges behind them): a new
        // set costs less than half of what it did. Every stored key is indexed again; the subtitle
        // files come back at the next sync with their folder.
        connection.execute("DROP TABLE caption_lines");
        connection.execute("DELETE FROM caption_sets");
        connection.execute("CREATE VIRTUAL TABLE caption_lines USING fts5(search, "
                           "text UNINDEXED, start_ms UNINDEXED, "
                           "tokenize = 'unicode61 remove_diacritics 2', prefix = '2', "
                           "columnsize = 0)");
        connection.execute(
            "INSERT INTO caption_lines (caption_lines, rank) VALUES ('automerge', 0)");
        connection.execute(
            "INSERT OR IGNORE INTO caption_index_pending SELECT key FROM preferences");
        // The media files whose own subtitle tracks were read into the index, with or without
        // any, so a file is read once.
        connection.execute(
            "CREATE TABLE caption_probed_media (path TEXT PRIMARY KEY NOT NULL) WITHOUT ROWID");
    },
};
static_assert(steps.size() == version);

} // namespace

void upgrade(SqliteConnection& connection, qint64 from, qint64 to) {
    for (qint64 step = from; step < to; ++step)
        steps[static_cast<size_t>(step)](connection);
    const QByteArray setVersion = "PRAGMA user_version = " + QByteArray::number(to);
    connection.execute(setVersion.constData());
}

} // namespace PreferencesSchema
