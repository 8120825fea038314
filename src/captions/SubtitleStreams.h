#pragma once

#include "CaptionCue.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The text subtitle streams inside a media file, for the caption index: listed by FFmpeg's
// stream reader (ffprobe) and taken out by FFmpeg as SubtitleTrackExtraction does for the player.
// Each call waits for its process: run them off the UI thread. Failures raise AppError.
namespace SubtitleStreams {

struct Stream {
    // As "-map 0:<index>" names it, and as the player's "track:<index>" codes do.
    int index = -1;
    QString codec;
    // The container's language tag ("eng", "fr"), or "".
    QString languageTag;

    bool operator==(const Stream&) const = default;
};

QStringList probeArguments(const QString& mediaPath);
// The text streams of ffprobe's JSON answer, in its order; picture-based ones are left out.
QList<Stream> parseProbe(const QByteArray& json);
QList<Stream> textStreams(const QString& mediaPath);
QList<CaptionCue> cuesOf(const QString& mediaPath, const Stream& stream);

} // namespace SubtitleStreams
