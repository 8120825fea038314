/*
 * Builds media files in a temporary folder and hands out their paths. Methods that need real media
 * put together ffmpeg arguments and pass them to run(), which reuses a file that already has the
 * requested name; the broken files are written directly, two of them by cutting a generated clip
 * in half. The folder belongs to the object and is removed with it, so a path is good only while
 * its MediaClips lives. The ffmpeg program must be on the search path, with the encoders named
 * here.
 */
#include "MediaClips.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <stdexcept>

MediaClips::MediaClips() = default;

// Returns the full path of `name`, made by ffmpeg on the first call. The name is the whole cache
// key: when the file exists, the arguments are ignored, so a new kind of clip needs a name of its
// own. Throws std::runtime_error with ffmpeg's error output on failure.
QString MediaClips::run(const QString& name, const QStringList& arguments) {
    const QString output = path(name);
    if (QFile::exists(output))
        return output;
    QProcess ffmpeg;
    // "-v error" keeps the error output down to what is worth putting in the exception, and "-y"
    // stops ffmpeg from asking before it overwrites. The output path goes last because ffmpeg
    // applies the options before it to that file.
    QStringList all{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")};
    all << arguments << output;
    ffmpeg.start(QStringLiteral("ffmpeg"), all);
    // waitForFinished() is also false when ffmpeg could not be started or is still running after
    // two minutes, so those cases throw too.
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
        throw std::runtime_error(("ffmpeg failed: " + ffmpeg.readAllStandardError()).toStdString());
    return output;
}

// clip(3) gives "clip_3s_160x120_25.mp4". Picture and tone get the same duration, and yuv420p is
// asked for because the generated pattern is RGB, which x264 would otherwise keep in a chroma
// format that fewer decoders take.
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

// Any language other than "eng" gets the French cues. Times and texts must match the subtitle
// files written in withTracks(): "00:00:02,500" there is 2500 here, and the ASS style tags are
// left out.
QList<MediaClips::Cue> MediaClips::subtitleCues(const QString& language) {
    if (language == QLatin1String("eng"))
        return {{1000, 2000, QStringLiteral("Hello there")},
                {2500, 4000, QStringLiteral("Second line of the film")}};
    return {{1000, 2000, QStringLiteral("Bonjour \u00e0 tous")},
            {2500, 4000, QStringLiteral("Deuxi\u00e8me ligne")}};
}

QString MediaClips::withTracks(const QString& container) {
    const QString name = QStringLiteral("tracks.") + container;
    // run() would find the finished clip as well, but only after the subtitle files had been
    // written again.
    if (QFile::exists(path(name)))
        return path(name);
    // Writes the text as UTF-8, which keeps the French accents, and returns the full path for use
    // as an ffmpeg input. The file is closed when the lambda returns, before ffmpeg reads it.
    const auto write = [this](const QString& fileName, const QString& text) {
        QFile file(path(fileName));
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
            throw std::runtime_error("cannot write a subtitle file");
        return file.fileName();
    };
    const QString english =
        write(QStringLiteral("tracks.eng.srt"),
              QStringLiteral("1\n00:00:01,000 --> 00:00:02,000\nHello there\n\n"
                             "2\n00:00:02,500 --> 00:00:04,000\nSecond line of the film\n"));
    // Styled in the ASS track (mkv); the other containers carry text only.
    const QString frenchAss = write(
        QStringLiteral("tracks.fra.ass"),
        QStringLiteral("[Script Info]\nScriptType: v4.00+\n\n[V4+ Styles]\n"
                       "Format: Name, Fontname, Fontsize, PrimaryColour, Bold\n"
                       "Style: Default,Arial,20,&H00FFFFFF,0\n\n[Events]\n"
                       "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, "
                       "Effect, Text\n"
                       "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,{\\i1}Bonjour{\\i0} "
                       "\u00e0 tous\n"
                       "Dialogue: 0,0:00:02.50,0:00:04.00,Default,,0,0,0,,{\\b1}Deuxi\u00e8me "
                       "ligne{\\b0}\n"));
    // The same cues as in the ASS file: SubRip counts milliseconds and ASS hundredths, so "02,500"
    // and "02.50" are the same moment.
    const QString frenchSrt =
        write(QStringLiteral("tracks.fra.srt"),
              QStringLiteral("1\n00:00:01,000 --> 00:00:02,000\nBonjour \u00e0 tous\n\n"
                             "2\n00:00:02,500 --> 00:00:04,000\nDeuxi\u00e8me ligne\n"));
    // The order of the inputs sets their numbers for -map: 0 is the picture, 1 the 440 Hz tone, 2
    // the 880 Hz tone, 3 the English and 4 the French subtitles.
    QStringList arguments{
        QStringLiteral("-f"), QStringLiteral("lavfi"),
        QStringLiteral("-i"), QStringLiteral("testsrc=size=160x120:rate=25:duration=6"),
        QStringLiteral("-f"), QStringLiteral("lavfi"),
        QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=6"),
        QStringLiteral("-f"), QStringLiteral("lavfi"),
        QStringLiteral("-i"), QStringLiteral("sine=frequency=880:duration=6"),
        QStringLiteral("-i"), english,
        QStringLiteral("-i"), container == QLatin1String("mkv") ? frenchAss : frenchSrt};
    // Without -map ffmpeg would pick one stream of each kind and drop the second audio and
    // subtitle tracks. This order also decides which track the metadata below reaches: "s:a:1" is
    // the second audio track, the 880 Hz tone.
    for (const char* input : {"0:v", "1:a", "2:a", "3", "4"})
        arguments << QStringLiteral("-map") << QString::fromLatin1(input);
    const QStringList metadata{
        QStringLiteral("-metadata:s:a:0"), QStringLiteral("language=eng"),
        QStringLiteral("-metadata:s:a:0"), QStringLiteral("title=Main"),
        QStringLiteral("-metadata:s:a:1"), QStringLiteral("language=fra"),
        QStringLiteral("-metadata:s:a:1"), QStringLiteral("title=Commentary"),
        QStringLiteral("-metadata:s:s:0"), QStringLiteral("language=eng"),
        QStringLiteral("-metadata:s:s:0"), QStringLiteral("title=Full"),
        QStringLiteral("-metadata:s:s:1"), QStringLiteral("language=fra"),
        QStringLiteral("-metadata:s:s:1"), QStringLiteral("title=Styled")};
    arguments << metadata;
    // Each container limits the codecs. WebM takes VP8, Opus and WebVTT here, with the encoder set
    // for speed over quality; MP4 needs its subtitles converted to mov_text; Matroska can copy
    // SubRip and ASS as they are, which keeps the styling.
    if (container == QLatin1String("webm"))
        arguments << QStringLiteral("-c:v") << QStringLiteral("libvpx")
                  << QStringLiteral("-deadline") << QStringLiteral("realtime")
                  << QStringLiteral("-cpu-used") << QStringLiteral("8") << QStringLiteral("-c:a")
                  << QStringLiteral("libopus") << QStringLiteral("-c:s")
                  << QStringLiteral("webvtt");
    else
        arguments << QStringLiteral("-c:v") << QStringLiteral("libx264")
                  << QStringLiteral("-preset") << QStringLiteral("ultrafast")
                  << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p")
                  << QStringLiteral("-c:a") << QStringLiteral("aac") << QStringLiteral("-c:s")
                  << (container == QLatin1String("mp4") ? QStringLiteral("mov_text")
                                                        : QStringLiteral("copy"));
    return run(name, arguments);
}

QString MediaClips::twoColourClip(const QString& top, const QString& bottom, int seconds,
                                  const QString& size) {
    // "320x240" gives 240, so the box drawn below is 120 high and covers rows 0 to 119.
    const int height = size.section(QLatin1Char('x'), 1).toInt();
    // The bottom colour fills the whole frame first, then a filled box in the top colour covers
    // the upper half. The arguments therefore go in as bottom, size, seconds, half height, top.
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

// The streams are copied, not encoded again: the stored frames keep their size and only the tag
// asks for the turn. The source's file name is part of the new name, so different clips turned
// alike do not collide.
QString MediaClips::rotated(const QString& clip, int degrees) {
    return run(QStringLiteral("rotated_%1_").arg(degrees) + QFileInfo(clip).fileName(),
               {QStringLiteral("-i"), clip, QStringLiteral("-c"), QStringLiteral("copy"),
                QStringLiteral("-metadata:s:v"), QStringLiteral("rotate=%1").arg(degrees)});
}

// 720 * 16 / 11 is 1047.27, which is where the shown width of 1047 comes from.
QString MediaClips::widePixels() {
    return run(QStringLiteral("wide_pixels.mp4"),
               {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                QStringLiteral("testsrc=size=720x576:rate=25:duration=2,setsar=16/11"),
                QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                QStringLiteral("ultrafast"), QStringLiteral("-pix_fmt"),
                QStringLiteral("yuv420p")});
}

// "-f h264" writes the bare stream without a container.
QString MediaClips::rawH264(int seconds) {
    return run(QStringLiteral("raw_%1s.h264").arg(seconds),
               {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                QStringLiteral("testsrc=size=160x120:rate=25:duration=%1").arg(seconds),
                QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                QStringLiteral("ultrafast"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                QStringLiteral("-f"), QStringLiteral("h264")});
}

// The extension promises a video, so only the content can give the file away.
QString MediaClips::textFileNamedMp4() {
    QFile file(path(QStringLiteral("notes.mp4")));
    file.open(QIODevice::WriteOnly);
    file.write("These are shopping notes, not a video.\nMilk, bread, eggs.\n");
    return file.fileName();
}

// Opening for writing is enough to create the file with no bytes in it.
QString MediaClips::emptyFile() {
    QFile file(path(QStringLiteral("empty.mp4")));
    file.open(QIODevice::WriteOnly);
    return file.fileName();
}

// ffmpeg writes an MP4's index at the end unless told otherwise, so the first half has media data
// but no index to open it with. Compare cutShortClip().
QString MediaClips::truncatedClip() {
    QFile source(clip(3));
    source.open(QIODevice::ReadOnly);
    QFile file(path(QStringLiteral("truncated.mp4")));
    file.open(QIODevice::WriteOnly);
    file.write(source.read(source.size() / 2));
    return file.fileName();
}

QString MediaClips::cutShortClip(int seconds) {
    // "+faststart" moves the index to the front, so it survives the cut below and still describes
    // the full length.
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

// Nothing in this class creates a file of this name.
QString MediaClips::missingFile() const {
    return path(QStringLiteral("missing.mp4"));
}
