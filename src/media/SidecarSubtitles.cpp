/*
 * Finds the subtitle files lying next to a video and stores the usable ones for the library's copy
 * of it. bringIn() walks the list from beside(), reads each file under a size limit, parses the
 * bytes as a check and then stores that same content without reading the file again. Failures are
 * counted and logged per file, so the loop carries on with the next one.
 */
#include "SidecarSubtitles.h"

#include "AppError.h"
#include "Log.h"
#include "RegularFileContent.h"
#include "SubtitleFileReader.h"

#include <QDir>
#include <QFileInfo>

namespace SidecarSubtitles {

QList<EntrySubtitleFiles::File> beside(const QString& videoPath) {
    const QFileInfo video(videoPath);
    // Cuts just the last suffix: "film.part1.mkv" gives "film.part1".
    const QString stem = video.completeBaseName();
    const QDir folder = video.absoluteDir();
    QList<EntrySubtitleFiles::File> found;
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        if (const std::optional<QString> tag = EntrySubtitleFiles::languageTagAfter(name, stem))
            found.append({folder.filePath(name), *tag});
    }
    return found;
}

LeftOut bringIn(const QString& videoPath, const QString& mediaPath) {
    LeftOut leftOut;
    for (const EntrySubtitleFiles::File& sidecar : beside(videoPath)) {
        try {
            const RegularFileContent::Content content =
                RegularFileContent::read(sidecar.path, EntrySubtitleFiles::maxFileBytes);
            // An empty kind makes value() throw, which counts the file as failed below.
            const SubtitleFileContent subtitles = SubtitleFileReader::read(
                content.bytes, SubtitleFileReader::kindFromFileName(sidecar.path).value());
            if (!subtitles.ok()) {
                Log::line(QStringLiteral("Subtitle file left out: ") + sidecar.path +
                          QStringLiteral(": ") + subtitles.error);
                ++leftOut.withoutSubtitles;
                continue;
            }
            Log::line(
                QStringLiteral("Subtitle file stored at: ") +
                EntrySubtitleFiles::store(mediaPath, sidecar.path, content, sidecar.languageTag));
        } catch (...) {
            Log::line(QStringLiteral("Error storing subtitle file ") + sidecar.path +
                      QStringLiteral(": ") + describeCurrentError());
            ++leftOut.failed;
        }
    }
    return leftOut;
}

} // namespace SidecarSubtitles
