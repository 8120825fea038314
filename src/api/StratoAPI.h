#pragma once

#include "BaseAPI.h"
#include "StratoConvertResponse.h"
#include "StratoUploadResponse.h"

// The conversion service: audio to MP4, and YouTube links to a downloadable video. Every failure
// is raised as one AppError whose message starts with the operation's prefix.
class StratoAPI : public BaseAPI {
public:
    QCoro::Task<StratoConvertResponse> uploadAndConvertAudio(QString file, QString email,
                                                             QString key) const;
    QCoro::Task<StratoUploadResponse> uploadYouTubeVideo(QString contentUrl, QString email,
                                                         QString key) const;
};
