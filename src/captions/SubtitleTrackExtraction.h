#pragma once

#include "SubtitleFileReader.h"

#include <QObject>
#include <QProcess>
#include <QStringList>
#include <qcoro/qcorotask.h>

// One FFmpeg run that writes a text subtitle track of a media file to its standard output, read
// into cues with the subtitle file readers. ASS/SSA tracks come out as ASS, whose styles the
// reader reduces to text; every other text track (SubRip, WebVTT, MP4 timed text) as SubRip.
// cancel() ends the process, so no FFmpeg outlives the screen that started it.
class SubtitleTrackExtraction : public QObject {
    Q_OBJECT

public:
    SubtitleTrackExtraction();

    // The format FFmpeg writes a track of this decoder in.
    static SubtitleFileKind outputKind(const QString& codec);
    static QStringList arguments(const QString& mediaPath, int streamIndex, SubtitleFileKind kind);

    // The track's cues. Raises AppError "Could not read the subtitle track." unless FFmpeg exits
    // with 0 (its standard error is logged), and the reader's sentence when the track holds no
    // cue.
    QCoro::Task<QList<CaptionCue>> run(QString mediaPath, int streamIndex, QString codec);
    void cancel();

signals:
    // The process is no longer running (finished, killed or never started).
    void ended();

private:
    QProcess _process;
};
