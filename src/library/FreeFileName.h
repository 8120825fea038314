#pragma once

#include <QString>

// Numbered alternatives of a file name for when the name is taken: "clip.mp4" for 1, then
// "clip (2).mp4", "clip (3).mp4" ... The number goes before the last extension.
namespace FreeFileName {

QString candidate(const QString& fileName, int number);

} // namespace FreeFileName
