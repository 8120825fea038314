#include "MediaClips.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <stdexcept>

MediaClips::MediaClips() = default;

QString MediaClips::run(const QString& name, const QStringList& arguments) {
    const QString output = path(name);
    if (QFile::exists(output))
        return output;
    QProcess ffmpeg;
    QStringList all{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")};
    all << arguments << output;
    ffmpeg.start(QStringLiteral("ffmpeg"), all);
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
        throw std::runtime_error(("ffmpeg failed: " + ffmpeg.readAllStandardError()).toStdString());
    return output;
}

QString MediaClips::clip(int seconds, const QString& size, int fps) {
    const QString duration = QString::number(seconds);
    return run(
        QStringLiteral("clip_%1s_%2_%3.mp4").arg(duration, size).arg(fps),
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("testsrc=size=%1:rate=%2:duration=%3").arg(size).arg(fps).arg(duration),
         QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("sine=frequency=440:duration=") + duration, QStringLiteral("-c:v"),
         QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
         QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-c:a"),
         QStringLiteral("aac"), QStringLiteral("-shortest")});
}

QString MediaClips::solidClip(const QString& colour, int seconds, const QString& size) {
    return run(
        QStringLiteral("solid_%1_%2.mp4").arg(colour, size),
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("color=c=%1:size=%2:rate=25:duration=%3").arg(colour, size).arg(seconds),
         QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
         QStringLiteral("ultrafast"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")});
}

QString MediaClips::textFileNamedMp4() {
    QFile file(path(QStringLiteral("notes.mp4")));
    file.open(QIODevice::WriteOnly);
    file.write("These are shopping notes, not a video.\nMilk, bread, eggs.\n");
    return file.fileName();
}

QString MediaClips::emptyFile() {
    QFile file(path(QStringLiteral("empty.mp4")));
    file.open(QIODevice::WriteOnly);
    return file.fileName();
}

QString MediaClips::truncatedClip() {
    QFile source(clip(3));
    source.open(QIODevice::ReadOnly);
    QFile file(path(QStringLiteral("truncated.mp4")));
    file.open(QIODevice::WriteOnly);
    file.write(source.read(source.size() / 2));
    return file.fileName();
}

QString MediaClips::folder() {
    const QString folder = path(QStringLiteral("a_folder.mp4"));
    QDir().mkpath(folder);
    return folder;
}

QString MediaClips::missingFile() const {
    return path(QStringLiteral("missing.mp4"));
}
