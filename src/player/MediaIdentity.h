#pragma once

#include <QString>

// What identifies the media a player screen plays, once its opening learned it: the content hash
// (a YouTube video's id for a YouTube link) and the media service's content id. Either is empty
// when it could not be learned.
struct MediaIdentity {
    QString fileHash;
    QString contentId;
};
