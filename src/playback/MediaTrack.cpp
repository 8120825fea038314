/*
 * Turns mpv's track list, a node array of maps, into MediaTrack values for the audio and subtitle
 * tracks, and those into maps for QML. Three small readers fetch the members and check each format
 * before touching the node's union, so an absent or oddly typed member becomes a default value.
 */
#include "MediaTrack.h"

#include "LanguageTag.h"
#include "MpvNode.h"
#include "MpvProperties.h"
#include "SubtitleCodec.h"

#include <QStringList>
#include <mpv/client.h>
#include <optional>

namespace {

QString text(const mpv_node& map, const char* key) {
    const mpv_node* value = MpvNode::member(map, key);
    return value && value->format == MPV_FORMAT_STRING ? QString::fromUtf8(value->u.string)
                                                       : QString();
}

// Returns nothing rather than 0 for an absent member, so that a real 0, such as the first stream
// index, stays distinct.
std::optional<qint64> number(const mpv_node& map, const char* key) {
    const mpv_node* value = MpvNode::member(map, key);
    if (!value || value->format != MPV_FORMAT_INT64)
        return std::nullopt;
    return value->u.int64;
}

bool flag(const mpv_node& map, const char* key) {
    const mpv_node* value = MpvNode::member(map, key);
    return value && value->format == MPV_FORMAT_FLAG && value->u.flag;
}

} // namespace

bool MediaTrack::isTextSubtitle() const {
    return kind == Kind::Subtitle && SubtitleCodec::isText(codec);
}

QVariantMap MediaTrack::toVariantMap() const {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("languageName"), LanguageTag::englishName(language)},
            {QStringLiteral("streamIndex"), streamIndex},
            {QStringLiteral("language"), language},
            {QStringLiteral("title"), title},
            {QStringLiteral("codec"), codec},
            {QStringLiteral("selected"), selected}};
}

namespace MediaTracks {

// Keeps mpv's order. A node that is no array gives an empty list.
QList<MediaTrack> fromTrackList(const mpv_node& list) {
    QList<MediaTrack> tracks;
    if (list.format != MPV_FORMAT_NODE_ARRAY)
        return tracks;
    for (int i = 0; i < list.u.list->num; ++i) {
        const mpv_node& entry = list.u.list->values[i];
        const QString type = text(entry, MpvTrackField::type);
        const std::optional<qint64> id = number(entry, MpvTrackField::id);
        // Video tracks are skipped, as is an entry without an id, which could not be named when
        // selecting a track.
        if (!id || (type != QLatin1String("audio") && type != QLatin1String("sub")))
            continue;
        MediaTrack track;
        track.kind =
            type == QLatin1String("audio") ? MediaTrack::Kind::Audio : MediaTrack::Kind::Subtitle;
        track.id = static_cast<int>(*id);
        // An external file has no index in the media file.
        track.streamIndex =
            flag(entry, MpvTrackField::external)
                ? -1
                : static_cast<int>(number(entry, MpvTrackField::streamIndex).value_or(-1));
        track.language = text(entry, MpvTrackField::language);
        track.title = text(entry, MpvTrackField::title);
        track.codec = text(entry, MpvTrackField::codec);
        track.selected = flag(entry, MpvTrackField::selected);
        tracks.append(track);
    }
    return tracks;
}

} // namespace MediaTracks
