// Texts that come with captions and downloads: cue times, stored cue arrays, YouTube links and
// the service's file names. Readers may reject a text only with the program's own errors.

#include "AppError.h"
#include "CaptionListJson.h"
#include "FuzzInput.h"
#include "SanitizeFileName.h"
#include "ServiceErrors.h"
#include "SubtitleTiming.h"
#include "YoutubeFileName.h"
#include "YoutubeLink.h"

#include <cstdio>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

bool isSafeFileName(const QString& name) {
    for (const QChar c : name) {
        const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                             (c >= u'0' && c <= u'9') || c == u' ' || c == u'_' || c == u'-' ||
                             c == u'.';
        if (!allowed)
            return false;
    }
    return true;
}

// A stored caption set, read back as the player reads it: what is accepted survives being
// stored again.
void readStoredCues(const QString& text) {
    const QList<GeneratedCaption> cues = CaptionListJson::fromStoredText(text, QStringLiteral("k"));
    require(CaptionListJson::fromStoredText(CaptionListJson::storedText(cues),
                                            QStringLiteral("k")) == cues);
    for (const GeneratedCaption& cue : cues) {
        SubtitleTiming::parseDuration(cue.startTime);
        SubtitleTiming::parseDuration(cue.endTime);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The readers log what they do; only the fuzzer's own report is wanted.
    return std::freopen("/dev/null", "w", stdout) ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const QString text = input.text();

    if (const auto micros = SubtitleTiming::parseDuration(text))
        require(*micros >= 0);

    const QString sanitized = sanitizeFileName(text);
    require(sanitized.size() == text.size() && isSafeFileName(sanitized));

    const QString safe = YoutubeFileName::safeName(YoutubeFileName::repair(text));
    require(isSafeFileName(safe));
    require(YoutubeFileName::saveName(safe).endsWith(QLatin1String(".mp4"), Qt::CaseInsensitive));

    try {
        extractVideoId(text);
    } catch (const AppError&) {
    }

    try {
        readStoredCues(input.text());
    } catch (const ServiceError&) {
    } catch (const AppError&) {
    }
    return 0;
}
