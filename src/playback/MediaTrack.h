#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

struct mpv_node;

// One audio or subtitle track of the open file, as the engine lists it.
struct MediaTrack {
    enum class Kind { Audio, Subtitle };

    Kind kind = Kind::Audio;
    // The engine's track number ("aid" / "sid").
    int id = 0;
    // The stream's index in the file, as FFmpeg's "-map 0:<index>" names it; -1 when unknown.
    int streamIndex = -1;
    // The container's language tag ("eng", "fr"), or "".
    QString language;
    QString title;
    // The decoder's name ("subrip", "ass", "webvtt", "mov_text", "hdmv_pgs_subtitle"...).
    QString codec;
    bool selected = false;

    // Subtitles drawn from text (SubRip, WebVTT, ASS/SSA, MP4 timed text), which the overlay can
    // draw; picture-based ones (PGS, DVD, DVB) are not.
    bool isTextSubtitle() const;
    // "language", "languageName", "title", "id", "streamIndex", "codec", "selected" for the views.
    QVariantMap toVariantMap() const;

    bool operator==(const MediaTrack&) const = default;
};

namespace MediaTracks {

// The audio and subtitle tracks of an engine "track-list" node, in its order; other kinds and
// malformed entries are left out.
QList<MediaTrack> fromTrackList(const mpv_node& list);

} // namespace MediaTracks
