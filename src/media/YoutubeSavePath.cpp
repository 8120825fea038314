/*
 * Tries numbered candidate names in turn, looking each up first in the video history and then on
 * disk, until one is free or already belongs to the same video.
 */
#include "YoutubeSavePath.h"

#include "FreeFileName.h"
#include "VideoHistoryDatabaseHelper.h"

#include <QDir>
#include <QFileInfo>

namespace YoutubeSavePath {

QCoro::Task<QString> choose(QString folder, QString saveName, QString videoId) {
    for (int number = 1;; ++number) {
        const QString path =
            QDir::cleanPath(QDir(folder).filePath(FreeFileName::candidate(saveName, number)));
        auto lookingUp = VideoHistoryDatabaseHelper::instance().getVideoByPath(path);
        const std::optional<HistoryRecord> row = co_await std::move(lookingUp);
        if (row) {
            // A row without a video id is an imported file, never a download to replace.
            const QVariant rowVideoId = row->value(QStringLiteral("videoId"));
            if (rowVideoId.isValid() && rowVideoId.toString() == videoId)
                co_return path;
            // A row claims its path even when its file is gone, so the disk is not asked.
            continue;
        }
        if (!QFileInfo::exists(path))
            co_return path;
    }
}

} // namespace YoutubeSavePath
