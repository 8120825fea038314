#pragma once

#include "BaseAPI.h"

// Sends a media file's audio track to the upload service, which answers with the content id under
// which captions are then requested.
class UploadAPI : public BaseAPI {
public:
    // The "content_id" of a 200 reply; "" for any other status (logged). Raises when the file
    // cannot be read, the transfer fails, or a 200 reply has no text "content_id".
    QCoro::Task<QString> uploadAudioFile(QString filePath, QString contentUrl) const;

private:
    // The "original_file_format" recorded for `filePath` at import, or "NA".
    static QCoro::Task<QString> originalFileFormat(QString filePath);
};
