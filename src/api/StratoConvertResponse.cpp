#include "StratoConvertResponse.h"

#include "JsonReading.h"

using namespace JsonReading;

StratoConvertResponse StratoConvertResponse::fromJson(const OrderedJson& object) {
    requireObject(object, "the conversion reply");
    StratoConvertResponse response;
    response.message = optionalString(object, "message");
    response.presigned_download_url = optionalString(object, "presigned_download_url");
    response.thumbnail_url = optionalString(object, "thumbnail_url");
    response.file_name = optionalString(object, "file_name");
    response.content_id = optionalString(object, "content_id");
    response.content_duration_seconds = optionalReal(object, "content_duration_seconds");
    response.content_source = optionalString(object, "content_source");
    return response;
}

OrderedJson StratoConvertResponse::toJson() const {
    return OrderedJson{{"message", message.toStdString()},
                       {"presigned_download_url", presigned_download_url.toStdString()},
                       {"thumbnail_url", thumbnail_url.toStdString()},
                       {"file_name", file_name.toStdString()},
                       {"content_id", content_id.toStdString()},
                       {"content_duration_seconds", content_duration_seconds},
                       {"content_source", content_source.toStdString()}};
}
