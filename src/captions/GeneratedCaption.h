#pragma once

#include "Log.h"

#include <QString>

// One timed caption line as the captions service sends it; the times stay the service's texts
// ("00:00:01,500").
struct GeneratedCaption {
    QString startTime;
    QString endTime;
    QString text;

    // Each of "start_time", "end_time" and "text" must be present and a text.
    static GeneratedCaption fromJson(const OrderedJson& object);
    OrderedJson toJson() const;

    bool operator==(const GeneratedCaption&) const = default;
};
