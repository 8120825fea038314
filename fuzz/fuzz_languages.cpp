// The caption languages as the service sends them and as the preferences cache keeps them: a
// reply or a cache either fails with the program's own errors or gives languages that the cache
// keeps and gives back unchanged.

#include "AppError.h"
#include "FuzzInput.h"
#include "LanguageListJson.h"
#include "ReplyLog.h"
#include "ServiceErrors.h"

#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

void requireCached(const QList<SubtitleLanguage>& languages) {
    const QStringList texts = LanguageListJson::cacheTexts(languages);
    require(texts.size() == languages.size());
    require(LanguageListJson::fromCache(texts) == languages);
}

void readReply(FuzzInput& input) {
    HttpReply reply;
    reply.statusCode = 200;
    reply.headers.append({"Content-Type", input.piece()});
    const ServiceCredentials credentials{input.text(), QStringLiteral("a@b.c")};
    reply.body = input.rest();
    const LanguageListJson::ParsedReply parsed = LanguageListJson::parseReply(reply, credentials);
    require(parsed.parsed.is_array());
    require(parsed.rendered.toUtf8().size() <= ReplyLog::maxTextBytes + 64);
    const QList<SubtitleLanguage> languages = LanguageListJson::fromReply(parsed.parsed);
    require(languages.size() == qsizetype(parsed.parsed.size()));
    requireCached(languages);
}

void readCache(FuzzInput& input) {
    QStringList texts;
    while (!input.atEnd())
        texts.append(input.text());
    const QList<SubtitleLanguage> languages = LanguageListJson::fromCache(texts);
    require(languages.size() == texts.size());
    requireCached(languages);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    try {
        if (input.byte() & 1)
            readCache(input);
        else
            readReply(input);
    } catch (const ServiceError&) {
    } catch (const AppError&) {
    }
    return 0;
}
