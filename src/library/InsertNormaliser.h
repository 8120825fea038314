#pragma once

#include "HistoryRecord.h"

// The shape every record takes before insertVideo writes it: a watch-page content_url for
// YouTube entries, watch_time 0, last_seen now, a duration, and isVideo as a number.
namespace InsertNormaliser {

HistoryRecord normalise(HistoryRecord record, qint64 nowMs, const QString& youtubeMainDomain);

} // namespace InsertNormaliser
