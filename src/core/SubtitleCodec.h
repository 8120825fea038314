#pragma once

#include <QString>

namespace SubtitleCodec {

// Whether a subtitle decoder ("subrip", "ass", "webvtt", "mov_text"...) carries text, which our
// readers and overlay take; picture-based ones (PGS, DVD, DVB) do not.
bool isText(const QString& codec);

} // namespace SubtitleCodec
