#include "FfmpegExecutable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace FfmpegExecutable {

QString path() {
    return pathBeside(QCoreApplication::applicationDirPath());
}

QString probePath() {
    return pathBeside(QCoreApplication::applicationDirPath(), QStringLiteral("ffprobe"));
}

QString pathBeside(const QString& programFolder, const QString& name) {
#if defined(Q_OS_WIN)
    const QString bundled = QStringLiteral("assets/") + name + QStringLiteral(".exe");
#else
    const QString bundled = QStringLiteral("assets/") + name;
#endif
    const QFileInfo candidate(QDir(programFolder).filePath(bundled));
    if (!programFolder.isEmpty() && candidate.isFile() && candidate.isExecutable())
        return candidate.absoluteFilePath();
    return name;
}

} // namespace FfmpegExecutable
