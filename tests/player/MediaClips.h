#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>

// Media files made for a test run with ffmpeg's generated sources, plus the broken files the
// player must survive.
class MediaClips {
public:
    MediaClips();

    // A clip of `seconds` seconds with a test pattern and a tone, `size` like "160x120".
    QString clip(int seconds, const QString& size = QStringLiteral("160x120"), int fps = 25);
    // A clip whose upper half is `top` and lower half `bottom` (ffmpeg colour names).
    QString twoColourClip(const QString& top, const QString& bottom, int seconds,
                          const QString& size);
    // `clip` tagged to be shown turned by `degrees` (as phones store portrait video).
    QString rotated(const QString& clip, int degrees);
    // A 720x576 clip whose pixels are 16:11 wide, shown 1047x576.
    QString widePixels();
    // A bare H.264 stream, which carries no length.
    QString rawH264(int seconds);
    QString textFileNamedMp4();
    QString emptyFile();
    QString truncatedClip();
    // A `seconds` long clip whose index comes first, cut after its first half: it opens with its
    // full length, but the second half is missing (an interrupted download).
    QString cutShortClip(int seconds);
    // A 6 s clip in `container` ("mkv", "webm" or "mp4") with two audio tracks (eng "Main", fra
    // "Commentary") and two text subtitle tracks (eng "Full", fra "Styled"; subtitleCues() gives
    // their cues): SubRip and ASS in mkv, WebVTT in webm, MP4 timed text in mp4.
    QString withTracks(const QString& container);
    // The cues of withTracks' subtitle tracks as the overlay shows them: start ms, end ms, text.
    struct Cue {
        qint64 startMs;
        qint64 endMs;
        QString text;
    };
    static QList<Cue> subtitleCues(const QString& language);
    QString folder();
    QString missingFile() const;
    QString path(const QString& name) const { return _dir.filePath(name); }

private:
    QString run(const QString& name, const QStringList& arguments);
    QTemporaryDir _dir;
};
