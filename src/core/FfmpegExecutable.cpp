#include "FfmpegExecutable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace FfmpegExecutable {

QString path() {
    return pathBeside(QCoreApplication::applicationDirPath());
}

QString pathBeside(const QString& programFolder) {
#if defined(Q_OS_WIN)
    const QString bundled = QStringLiteral("assets/ffmpeg.exe");
#else
    const QString bundled = QStringLiteral("assets/ffmpeg");
#endif
    const QFileInfo candidate(QDir(programFolder).filePath(bundled));
    if (!programFolder.isEmpty() && candidate.isFile() && candidate.isExecutable())
        return candidate.absoluteFilePath();
    return QStringLiteral("ffmpeg");
}

} // namespace FfmpegExecutable
