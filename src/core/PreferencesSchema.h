#pragma once

#include <QtGlobal>

class SqliteConnection;

// The schema of preferences.db, one step per version, run inside the caller's transaction.
// Version 1: the entries. Version 2: the full-text index of the stored captions, filled by a
// PreferencesMirror; the keys that were already stored wait in caption_index_pending until it
// has taken them in. Version 3: the index made again, cheaper to write, and a record of the media
// files whose own subtitle tracks it holds.
namespace PreferencesSchema {

inline constexpr qint64 version = 3;

// Runs the steps from version `from` to version `to` and records `to` as the file's version.
void upgrade(SqliteConnection& connection, qint64 from, qint64 to);

} // namespace PreferencesSchema
