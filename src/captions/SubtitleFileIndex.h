#pragma once

#include <QObject>
#include <qcoro/qcorotask.h>

// Keeps the caption index in step with the subtitle files kept with library entries and the text
// subtitle tracks inside their media. The files lie in a folder, not in the preferences file, so
// no transaction can hold both: each sync lists the folder, compares it with the file sets in the
// index and takes in or drops the difference, which also mends whatever a crash left between
// copying a file and indexing it. Files are never replaced under the same name, so a name that
// is indexed is indexed with its content. Each media file's tracks are read once (FFmpeg), after
// which the file counts as read until it leaves the library. One process-wide instance.
class SubtitleFileIndex : public QObject {
    Q_OBJECT

public:
    static SubtitleFileIndex& instance();

    // Runs a sync, or one more after the running one. Never raises: a failure is logged and the
    // next sync tries again.
    void sync();

signals:
    // Lines of subtitle files came into the index or left it.
    void changed();

private:
    SubtitleFileIndex() = default;
    QCoro::Task<void> run();
    // Whether the index changed.
    QCoro::Task<bool> syncOnce();
    QCoro::Task<bool> syncFiles(QStringList mediaPaths);
    // The text subtitle tracks inside the library's media files, each file read once.
    QCoro::Task<bool> syncTracks(QStringList mediaPaths);

    bool _running = false;
    bool _again = false;
};
