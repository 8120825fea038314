#pragma once

#include <QtGlobal>

// What an asynchronous request to libmpv asked for. Its reply carries the kind in the low byte of
// the reply id and a serial number above it, so a reply is matched to its own kind of request.
enum class MpvRequest : quint8 {
    Untracked = 0,
    Pause,
    Seek,
    VideoTrack,
    Volume,
    Mute,
    Speed,
    Step,
    AudioTrack,
    Load,
    // The observations of what each file has of its own, started again for every file.
    MediaObservation
};

namespace MpvReply {

constexpr quint64 id(MpvRequest kind, quint64 serial) {
    return (serial << 8) | static_cast<quint64>(kind);
}
constexpr MpvRequest kind(quint64 replyId) {
    return static_cast<MpvRequest>(replyId & 0xff);
}
constexpr quint64 serial(quint64 replyId) {
    return replyId >> 8;
}

} // namespace MpvReply
