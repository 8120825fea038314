#pragma once

#include <QObject>
#include <QProcess>
#include <QStringList>
#include <qcoro/qcorotask.h>

// One FFmpeg run that writes the audio track of a media file as an MP3. cancel() ends the
// process, so no FFmpeg outlives the screen that started it.
class AudioExtraction : public QObject {
    Q_OBJECT

public:
    AudioExtraction();

    static QStringList arguments(const QString& inputPath, const QString& outputPath);

    // Raises "Error extracting audio to temp file." unless FFmpeg exits with 0; its standard
    // error is logged then.
    QCoro::Task<void> run(QString inputPath, QString outputPath);
    void cancel();

signals:
    // The process is no longer running (finished, killed or never started).
    void ended();

private:
    QProcess _process;
};
