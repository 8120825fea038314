#pragma once

class SqliteConnection;

// Brings video_history.db to the schema version of this program, one step per version, inside
// the caller's transaction. A file written by a newer program is refused and left untouched.
namespace VideoHistoryMigration {

void toCurrentVersion(SqliteConnection& connection);

} // namespace VideoHistoryMigration
