#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

// Where a downloaded YouTube video is saved: the save name in the application folder, unless
// that path already holds another video (another video id in the library, or a file that is not
// in it); then the first free numbered name ("name (2).mp4" ...). The same video again keeps
// its path.
namespace YoutubeSavePath {

QCoro::Task<QString> choose(QString folder, QString saveName, QString videoId);

} // namespace YoutubeSavePath
