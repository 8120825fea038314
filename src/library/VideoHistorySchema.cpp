#include "VideoHistorySchema.h"

namespace VideoHistorySchema {

const QStringList& columns() {
    static const QStringList names = {QStringLiteral("id"),
                                      QStringLiteral("title"),
                                      QStringLiteral("safe_title"),
                                      QStringLiteral("duration"),
                                      QStringLiteral("path"),
                                      QStringLiteral("thumbnail"),
                                      QStringLiteral("videoId"),
                                      QStringLiteral("content_url"),
                                      QStringLiteral("content_id"),
                                      QStringLiteral("watch_time"),
                                      QStringLiteral("last_seen"),
                                      QStringLiteral("file_hash"),
                                      QStringLiteral("isVideo"),
                                      QStringLiteral("original_file_name"),
                                      QStringLiteral("original_file_format")};
    return names;
}

bool isColumn(const QString& name) {
    return columns().contains(name);
}

} // namespace VideoHistorySchema
