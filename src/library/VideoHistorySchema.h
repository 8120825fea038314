#pragma once

#include <QString>
#include <QStringList>

// The one table of video_history.db and its schema version.
namespace VideoHistorySchema {

inline constexpr int version = 1;
inline constexpr const char* createTable = "CREATE TABLE video_history ("
                                           "id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                           "title TEXT, "
                                           "safe_title TEXT, "
                                           "duration INTEGER, "
                                           "path TEXT UNIQUE, "
                                           "thumbnail TEXT, "
                                           "videoId TEXT, "
                                           "content_url TEXT, "
                                           "content_id TEXT, "
                                           "watch_time INTEGER DEFAULT 0, "
                                           "last_seen INTEGER, "
                                           "file_hash TEXT, "
                                           "isVideo INTEGER DEFAULT 0, "
                                           "original_file_name TEXT, "
                                           "original_file_format TEXT)";

// The fifteen column names in the order of the table.
const QStringList& columns();
bool isColumn(const QString& name);

} // namespace VideoHistorySchema
