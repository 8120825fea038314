#pragma once

#include <QString>

// Where the FFmpeg executables are taken from: "assets/ffmpeg.exe" (Windows) or "assets/ffmpeg"
// beside the program, else "ffmpeg" as found on PATH; the same for its stream reader, ffprobe.
// Never the working folder: a file planted in the folder a media file was opened from would run.
namespace FfmpegExecutable {

QString path();
QString probePath();
// path() for a program that lives in `programFolder`.
QString pathBeside(const QString& programFolder, const QString& name = QStringLiteral("ffmpeg"));

} // namespace FfmpegExecutable
