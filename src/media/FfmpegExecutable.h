#pragma once

#include <QString>

// Where the FFmpeg executable is taken from: "assets/ffmpeg.exe", then "assets/ffmpeg" under the
// working folder, else "ffmpeg" as found on PATH.
namespace FfmpegExecutable {

QString path();

} // namespace FfmpegExecutable
