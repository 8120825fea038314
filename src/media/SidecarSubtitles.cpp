#include "SidecarSubtitles.h"

#include "AppError.h"
#include "Log.h"

#include <QDir>
#include <QFileInfo>

namespace SidecarSubtitles {

QList<EntrySubtitleFiles::File> beside(const QString& videoPath) {
    const QFileInfo video(videoPath);
    const QString stem = video.completeBaseName();
    const QDir folder = video.absoluteDir();
    QList<EntrySubtitleFiles::File> found;
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        if (const std::optional<QString> tag = EntrySubtitleFiles::languageTagAfter(name, stem))
            found.append({folder.filePath(name), *tag});
    }
    return found;
}

int bringIn(const QString& videoPath, const QString& mediaPath) {
    int failed = 0;
    for (const EntrySubtitleFiles::File& sidecar : beside(videoPath)) {
        try {
            Log::line(QStringLiteral("Subtitle file stored at: ") +
                      EntrySubtitleFiles::add(mediaPath, sidecar.path, sidecar.languageTag));
        } catch (...) {
            Log::line(QStringLiteral("Error storing subtitle file ") + sidecar.path +
                      QStringLiteral(": ") + describeCurrentError());
            ++failed;
        }
    }
    return failed;
}

} // namespace SidecarSubtitles
