#include "MediaClips.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

QString MediaClips::twoColourClip(const QString& top, const QString& bottom, int seconds,
                                  const QString& size) {
    const int height = size.section(QLatin1Char('x'), 1).toInt();
    const QString source =
        QStringLiteral(
            "color=c=%1:size=%2:rate=25:duration=%3,drawbox=x=0:y=0:w=iw:h=%4:color=%5:t=fill")
            .arg(bottom, size)
            .arg(seconds)
            .arg(height / 2)
            .arg(top);
    return run(QStringLiteral("two_colour_%1_%2_%3.mp4").arg(top, bottom, size),
               {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), source,
                QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                QStringLiteral("ultrafast"), QStringLiteral("-pix_fmt"),
                QStringLiteral("yuv420p")});
}

QString MediaClips::rotated(const QString& clip, int degrees) {
    return run(QStringLiteral("rotated_%1_").arg(degrees) + QFileInfo(clip).fileName(),
               {QStringLiteral("-i"), clip, QStringLiteral("-c"), QStringLiteral("copy"),
                QStringLiteral("-metadata:s:v"), QStringLiteral("rotate=%1").arg(degrees)});
}

QString MediaClips::widePixels() {
    return run(QStringLiteral("wide_pixels.mp4"),
               {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                QStringLiteral("testsrc=size=720x576:rate=25:duration=2,setsar=16/11"),
                QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                QStringLiteral("ultrafast"), QStringLiteral("-pix_fmt"),
                QStringLiteral("yuv420p")});
}

QString MediaClips::rawH264(int seconds) {
    return run(QStringLiteral("raw_%1s.h264").arg(seconds),
               {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                QStringLiteral("testsrc=size=160x120:rate=25:duration=%1").arg(seconds),
                QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                QStringLiteral("ultrafast"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                QStringLiteral("-f"), QStringLiteral("h264")});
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

QString MediaClips::cutShortClip(int seconds) {
    const QString whole =
        run(QStringLiteral("index_first_%1s.mp4").arg(seconds),
            {QStringLiteral("-i"), clip(seconds), QStringLiteral("-c"), QStringLiteral("copy"),
             QStringLiteral("-movflags"), QStringLiteral("+faststart")});
    QFile source(whole);
    source.open(QIODevice::ReadOnly);
    QFile file(path(QStringLiteral("cut_short_%1s.mp4").arg(seconds)));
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
