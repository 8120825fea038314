#pragma once

#include "Log.h"

#include <QString>

// The conversion service's answer to an audio upload: where to fetch the converted MP4.
struct StratoConvertResponse {
    QString message;
    QString presigned_download_url;
    QString thumbnail_url;
    QString file_name;
    QString content_id;
    double content_duration_seconds = 0.0;
    QString content_source;

    // Missing or null members read as "" and 0.0; a member of another type fails.
    static StratoConvertResponse fromJson(const OrderedJson& object);
    // The seven members in order; the duration always as a real number.
    OrderedJson toJson() const;
};
