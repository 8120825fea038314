/*
 * Checks the disk at each call, relative to the current working folder, so the answer can change
 * with that folder; the fallback is a bare name.
 */
#include "FfmpegExecutable.h"

#include <QDir>
#include <QFileInfo>

namespace FfmpegExecutable {

QString path() {
    const QDir workingFolder = QDir::current();
    for (const QString& bundled :
         {QStringLiteral("assets/ffmpeg.exe"), QStringLiteral("assets/ffmpeg")}) {
        const QFileInfo candidate(workingFolder.filePath(bundled));
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    return QStringLiteral("ffmpeg");
}

} // namespace FfmpegExecutable
