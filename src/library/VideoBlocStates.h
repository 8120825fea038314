#pragma once

#include "HistoryRecord.h"

#include <QList>
#include <QString>
#include <variant>

// What VideoBloc holds: the library being read, the library as stored (most recently seen first),
// or the failure of the last operation.
struct VideoLoading {};
struct VideoLoaded {
    QList<HistoryRecord> videos;
};
struct VideoError {
    QString message;
};
using VideoState = std::variant<VideoLoading, VideoLoaded, VideoError>;
