#include "StratoUploadResponse.h"

#include "JsonReading.h"

using namespace JsonReading;

StratoUploadResponse StratoUploadResponse::fromJson(const OrderedJson& object) {
    requireObject(object, "the download reply");
    StratoUploadResponse response;
    response.message = optionalString(object, "message");
    response.download = optionalString(object, "download");
    response.file_name = optionalString(object, "file_name");
    response.content_id = optionalString(object, "content_id");
    response.thumbnail_url = optionalString(object, "thumbnail_url");
    response.content_duration_seconds = optionalInteger(object, "content_duration_seconds");
    return response;
}
