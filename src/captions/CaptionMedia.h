#pragma once

#include <QString>

// The media a caption run works for. The player screen learns the hash and the content id after
// the run exists and hands them over as they come; until the hash is known nothing is looked up.
struct CaptionMedia {
    QString path;
    QString contentUrl;
    QString title;
    QString fileHash;
    QString contentId;
};
