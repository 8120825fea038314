#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdio>

namespace clip1080 {

inline const QString folder = QStringLiteral("/tmp/velo-bench");

inline bool runFfmpeg(const QStringList& arguments) {
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y"} + arguments);
    return ffmpeg.waitForFinished(-1) && ffmpeg.exitCode() == 0;
}

// A SubRip file with a two-line cue every 2 s over `seconds`, so the overlay redraws often.
inline QString writeCues(const QString& name, const QString& words, int seconds) {
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    const auto stamp = [](int ms) {
        return QStringLiteral("%1:%2:%3,%4")
            .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
            .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
            .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
            .arg(ms % 1000, 3, 10, QLatin1Char('0'));
    };
    QString text;
    for (int cue = 0; cue * 2 < seconds; ++cue)
        text += QStringLiteral("%1\n%2 --> %3\n%4 %1, the first of its two lines\n"
                               "and the second, a little longer than the first\n\n")
                    .arg(cue + 1)
                    .arg(stamp(cue * 2000), stamp(cue * 2000 + 1900), words);
    file.write(text.toUtf8());
    return path;
}

} // namespace clip1080

// A 40 s 1920x1080 30 fps clip with a sine tone, made once with ffmpeg under /tmp/velo-bench.
inline QString makeClip1080() {
    QDir().mkpath(clip1080::folder);
    const QString clip = clip1080::folder + QStringLiteral("/clip1080.mp4");
    if (QFile::exists(clip))
        return clip;
    std::printf("making %s ...\n", qPrintable(clip));
    clip1080::runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30:duration=40", "-f",
                         "lavfi", "-i", "sine=frequency=440:duration=40", "-c:v", "libx264",
                         "-preset", "veryfast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest",
                         clip});
    return clip;
}

// The same picture and sound (copied, not encoded again) in the same container with the tracks a
// film has: a second audio track and two timed-text subtitle tracks, English and French, that
// cover the whole clip.
inline QString makeClip1080WithTracks(const QString& plain) {
    const QString clip = clip1080::folder + QStringLiteral("/clip1080-tracks.mp4");
    if (QFile::exists(clip))
        return clip;
    std::printf("making %s ...\n", qPrintable(clip));
    const QString english = clip1080::writeCues(QStringLiteral("lines.eng.srt"), "Line", 40);
    const QString french = clip1080::writeCues(QStringLiteral("lines.fra.srt"), "Ligne", 40);
    clip1080::runFfmpeg({"-i",
                         plain,
                         "-i",
                         english,
                         "-i",
                         french,
                         "-map",
                         "0:v",
                         "-map",
                         "0:a",
                         "-map",
                         "0:a",
                         "-map",
                         "1",
                         "-map",
                         "2",
                         "-metadata:s:a:0",
                         "language=eng",
                         "-metadata:s:a:1",
                         "language=fra",
                         "-metadata:s:a:1",
                         "title=Commentary",
                         "-metadata:s:s:0",
                         "language=eng",
                         "-metadata:s:s:1",
                         "language=fra",
                         "-c:v",
                         "copy",
                         "-c:a",
                         "copy",
                         "-c:s",
                         "mov_text",
                         clip});
    return clip;
}
