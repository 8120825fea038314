#include "CaptionCue.h"

#include "SubtitleTiming.h"

namespace {

qint64 parsedMs(const QString& time) {
    const std::optional<qint64> micros = SubtitleTiming::parseDuration(time);
    return micros ? *micros / 1000 : CaptionCue::untimed;
}

} // namespace

bool CaptionCue::isTimed() const {
    return startMs != untimed && endMs != untimed && startMs <= endMs;
}

CaptionCue CaptionCue::fromCaption(const GeneratedCaption& caption) {
    return CaptionCue{parsedMs(caption.startTime), parsedMs(caption.endTime), caption.text};
}

QList<CaptionCue> CaptionCue::fromCaptions(const QList<GeneratedCaption>& captions) {
    QList<CaptionCue> cues;
    cues.reserve(captions.size());
    for (const GeneratedCaption& caption : captions)
        cues.append(fromCaption(caption));
    return cues;
}
