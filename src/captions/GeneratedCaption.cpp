/*
 * Converts a caption to and from a JSON object; toJson writes the same three members that fromJson
 * requires, so the two must change together for stored captions to stay readable.
 */
#include "GeneratedCaption.h"

#include "JsonReading.h"

GeneratedCaption GeneratedCaption::fromJson(const OrderedJson& object) {
    JsonReading::requireObject(object, "a caption");
    return GeneratedCaption{JsonReading::requiredString(object, "start_time"),
                            JsonReading::requiredString(object, "end_time"),
                            JsonReading::requiredString(object, "text")};
}

OrderedJson GeneratedCaption::toJson() const {
    return OrderedJson{{"start_time", startTime.toStdString()},
                       {"end_time", endTime.toStdString()},
                       {"text", text.toStdString()}};
}
