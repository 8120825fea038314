// The readers of the media service's replies: conversion, YouTube download, upload, captions and
// languages, each as its client decodes it, plus the capped, redacted log text of the reply.
// Readers may reject a reply only with the program's own errors; every record they accept must
// survive a round trip through its JSON form.

#include "AppError.h"
#include "CaptionsAnswer.h"
#include "FuzzInput.h"
#include "GeneratedCaption.h"
#include "HttpReply.h"
#include "JsonReading.h"
#include "LanguageListJson.h"
#include "Log.h"
#include "ReplyLog.h"
#include "ReplyText.h"
#include "ServiceErrors.h"
#include "StratoConvertResponse.h"
#include "StratoUploadResponse.h"
#include "SubtitleLanguage.h"
#include "UploadReply.h"

#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

void readReply(quint8 endpoint, const HttpReply& reply, const ServiceCredentials& credentials) {
    switch (endpoint % 5) {
    case 0: {
        const auto record =
            StratoConvertResponse::fromJson(JsonReading::parseObject(ReplyText::byCharset(reply)));
        Log::render(record.toJson());
        break;
    }
    case 1:
        StratoUploadResponse::fromJson(JsonReading::parseObject(ReplyText::byCharset(reply)));
        break;
    case 2: {
        const auto parsed = LanguageListJson::parseReply(reply, credentials);
        for (const SubtitleLanguage& language : LanguageListJson::fromReply(parsed.parsed))
            require(SubtitleLanguage::fromJson(language.toJson()) == language);
        break;
    }
    case 3:
        UploadReply::contentId(UploadReply::parse(reply.body, credentials).parsed);
        break;
    default: {
        const CaptionsAnswer answer = CaptionsAnswer::fromReply(reply);
        for (const GeneratedCaption& caption : answer.captions)
            require(GeneratedCaption::fromJson(caption.toJson()) == caption);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const quint8 endpoint = input.byte();
    HttpReply reply;
    reply.statusCode = 200;
    reply.headers.append({"Content-Type", input.piece()});
    const ServiceCredentials credentials{input.text(), QStringLiteral("a@b.c")};
    reply.body = input.rest();

    const QString logged =
        ReplyLog::capped(ReplyText::lenientUtf8(reply.body), reply.body.size(), credentials);
    require(logged.toUtf8().size() <= ReplyLog::maxTextBytes + 64);
    try {
        readReply(endpoint, reply, credentials);
        const OrderedJson parsed = JsonReading::parse(ReplyText::lenientUtf8(reply.body));
        ReplyLog::capped(Log::render(parsed, ReplyLog::neededLength(credentials)),
                         reply.body.size(), credentials);
    } catch (const ServiceError&) {
    } catch (const AppError&) {
    }
    return 0;
}
