#pragma once

#include <QString>

// The service's name of a downloaded video, made fit to save.
namespace YoutubeFileName {

// A name whose UTF-8 bytes arrived one character per byte decoded back into its characters;
// a name that is no such thing (a unit above 255, bytes that are not UTF-8) becomes its
// sanitised form. Logs the outcome.
QString repair(const QString& fileName);
// sanitizeFileName of the repaired name, without ".mp4" added.
QString safeName(const QString& repaired);
// The safe name with ".mp4" appended unless it already ends so in any letter case.
QString saveName(const QString& safe);

} // namespace YoutubeFileName
