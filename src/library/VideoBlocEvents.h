#pragma once

#include "HistoryRecord.h"

#include <QString>
#include <variant>

// What VideoBloc is asked to do.
struct LoadVideos {};
struct AddVideo {
    HistoryRecord record;
};
struct UpdateVideo {
    QString path;
    int watchTime = 0;
};
struct DeleteVideo {
    QString path;
};
using VideoEvent = std::variant<LoadVideos, AddVideo, UpdateVideo, DeleteVideo>;
