#include "SubtitleCodec.h"

#include <QStringList>

namespace SubtitleCodec {

bool isText(const QString& codec) {
    static const QStringList textCodecs{QStringLiteral("subrip"),   QStringLiteral("srt"),
                                        QStringLiteral("webvtt"),   QStringLiteral("webvtt-webm"),
                                        QStringLiteral("ass"),      QStringLiteral("ssa"),
                                        QStringLiteral("mov_text"), QStringLiteral("text")};
    return textCodecs.contains(codec);
}

} // namespace SubtitleCodec
