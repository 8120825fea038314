#pragma once

#include "Log.h"

#include <QString>

// The download service's answer to a YouTube link: where to fetch the video.
struct StratoUploadResponse {
    QString message;
    QString download;
    QString file_name;
    QString content_id;
    QString thumbnail_url;
    qint64 content_duration_seconds = 0;

    // Missing or null members read as "" and 0; a member of another type (a real duration
    // included) fails.
    static StratoUploadResponse fromJson(const OrderedJson& object);
};
