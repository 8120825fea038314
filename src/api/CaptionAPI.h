#pragma once

#include "BaseAPI.h"

// Starts and polls the captions service's work on one uploaded content.
class CaptionAPI : public BaseAPI {
public:
    // The reply whatever its status; the caller tests for 200 and parses the body. An empty
    // `language` asks for the captions in the spoken language. Transport failures are raised.
    QCoro::Task<HttpReply> getCaptions(QString contentId, QString language) const;
};
