#pragma once

#include "HistoryRecord.h"
#include "ServiceCredentials.h"

#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// Brings one picked media file into the library and opens it in the player: a video is copied
// into the application folder, measured and given a thumbnail by FFmpeg; an audio file is
// converted to a video by the media service and downloaded. One helper per import.
class VideoHelper {
public:
    // The pick step: the chosen file's path, or nothing when the user cancelled.
    using PathProvider = std::function<QCoro::Task<std::optional<QString>>()>;

    explicit VideoHelper(PathProvider pick);

    // Every outcome is shown to the user; never throws. `isDark` is accepted and not used.
    QCoro::Task<void> pickAndSaveMedia(bool isDark);

    // The JPEG that FFmpeg made of the frame at one second, under a free name, or nothing.
    static QCoro::Task<std::optional<QString>> generateThumbnail(QString videoPath,
                                                                 QString outputFolder);
    // The file written, or "" on any failure. Each takes a free name when it is written, never
    // replacing a file; a thumbnail is named after its media.
    // The addresses come from the service's reply: `credentials` masks the key in what is logged.
    static QCoro::Task<QString> _downloadVideo(QString url, QString folder, QString fileName,
                                               ServiceCredentials credentials = {});
    static QCoro::Task<QString> _downloadImage(QString url, QString folder, QString mediaPath,
                                               ServiceCredentials credentials = {});

private:
    struct Picked {
        QString path;
        QString extension;
        QString fileName;
        QString title;
    };
    struct Imported {
        QString path;
        int duration = 0;
        QString thumbnail;
        std::optional<QString> contentId;
    };

    static QCoro::Task<std::optional<Imported>> importVideo(Picked picked);
    static QCoro::Task<std::optional<Imported>> importAudio(Picked picked);
    static HistoryRecord recordOf(const Picked& picked, const Imported& imported);

    PathProvider _pick;
};
