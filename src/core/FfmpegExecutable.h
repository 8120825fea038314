#pragma once

#include <QString>

// Where the FFmpeg executable is taken from: "assets/ffmpeg.exe" (Windows) or "assets/ffmpeg"
// beside the program, else "ffmpeg" as found on PATH. Never the working folder: a file planted
// in the folder a media file was opened from would run.
namespace FfmpegExecutable {

QString path();
// path() for a program that lives in `programFolder`.
QString pathBeside(const QString& programFolder);

} // namespace FfmpegExecutable
