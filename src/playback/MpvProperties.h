#pragma once

// The names the player speaks to the engine with: its properties, the members of the track
// entries it reads and its commands. A misspelt name fails silently in the engine, so each is
// written once, here.
namespace MpvProperty {

inline constexpr char pause[] = "pause";
inline constexpr char eofReached[] = "eof-reached";
inline constexpr char timePosition[] = "time-pos";
inline constexpr char duration[] = "duration";
// The size a frame is shown at, before any rotation.
inline constexpr char displayWidth[] = "dwidth";
inline constexpr char displayHeight[] = "dheight";
inline constexpr char trackList[] = "track-list";
inline constexpr char currentVideoTrack[] = "current-tracks/video";
inline constexpr char volume[] = "volume";
inline constexpr char mute[] = "mute";
inline constexpr char speed[] = "speed";
inline constexpr char audioTrack[] = "aid";
inline constexpr char videoOutput[] = "vo";
inline constexpr char videoRotate[] = "video-rotate";
inline constexpr char videoTimingOffset[] = "video-timing-offset";

} // namespace MpvProperty

// Members of one entry of "track-list" and of "current-tracks/video".
namespace MpvTrackField {

inline constexpr char type[] = "type";
inline constexpr char id[] = "id";
inline constexpr char external[] = "external";
inline constexpr char streamIndex[] = "ff-index";
inline constexpr char language[] = "lang";
inline constexpr char title[] = "title";
inline constexpr char codec[] = "codec";
inline constexpr char selected[] = "selected";
inline constexpr char width[] = "demux-w";
inline constexpr char height[] = "demux-h";
inline constexpr char pixelAspect[] = "demux-par";
inline constexpr char rotation[] = "demux-rotation";

} // namespace MpvTrackField

namespace MpvCommand {

inline constexpr char loadFile[] = "loadfile";
inline constexpr char seek[] = "seek";
inline constexpr char stop[] = "stop";
inline constexpr char frameStep[] = "frame-step";
inline constexpr char frameBackStep[] = "frame-back-step";

} // namespace MpvCommand
