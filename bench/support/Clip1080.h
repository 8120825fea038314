#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdio>

// A 40 s 1920x1080 30 fps clip with a sine tone, made once with ffmpeg under /tmp/velo-bench.
inline QString makeClip1080() {
    QDir().mkpath(QStringLiteral("/tmp/velo-bench"));
    const QString clip = QStringLiteral("/tmp/velo-bench/clip1080.mp4");
    if (QFile::exists(clip))
        return clip;
    std::printf("making %s ...\n", qPrintable(clip));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v",
                                            "error",
                                            "-y",
                                            "-f",
                                            "lavfi",
                                            "-i",
                                            "testsrc2=size=1920x1080:rate=30:duration=40",
                                            "-f",
                                            "lavfi",
                                            "-i",
                                            "sine=frequency=440:duration=40",
                                            "-c:v",
                                            "libx264",
                                            "-preset",
                                            "veryfast",
                                            "-pix_fmt",
                                            "yuv420p",
                                            "-c:a",
                                            "aac",
                                            "-shortest",
                                            clip});
    ffmpeg.waitForFinished(-1);
    return clip;
}
