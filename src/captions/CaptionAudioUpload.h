#pragma once

#include <QString>
#include <memory>
#include <qcoro/qcorotask.h>

class AudioExtraction;

// Extracts the audio of a media file into a temporary MP3 of this job's own, uploads it, records
// the content id in the history row and deletes the file again, failures included. Touches no
// screen, so it finishes its bookkeeping when the screen is already gone.
namespace CaptionAudioUpload {

struct Outcome {
    // "" when the service gave none.
    QString contentId;
    // Extraction, upload or bookkeeping failed (already logged).
    bool failed = false;
};

QCoro::Task<Outcome> extractAndUploadAudio(std::unique_ptr<AudioExtraction> extraction,
                                           QString filePath, QString videoUrl);

} // namespace CaptionAudioUpload
