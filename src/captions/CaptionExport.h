#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class CaptionJob;
Q_MOC_INCLUDE("CaptionJob.h")

// "Save captions as" and "Show in folder": the captions on screen written where the user chooses,
// as SubRip or WebVTT, and the folder that keeps generated captions opened in the file manager.
// Outcomes go out as signals for the screen to show.
class CaptionExport : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CaptionJob* job READ job WRITE setJob NOTIFY jobChanged)
    // Whether there are cues to save.
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

public:
    explicit CaptionExport(QObject* parent = nullptr);

    CaptionJob* job() const { return _job; }
    void setJob(CaptionJob* job);
    bool available() const;
    bool saving() const { return _saving; }

    // The file the save dialog proposes: the stored file's name with the given extension ("srt"
    // or "vtt"), in the user's Documents folder.
    Q_INVOKABLE QUrl suggestedFile(const QString& extension) const;
    // Writes the current cues to the local file `target`, off the UI thread. A name without ".srt"
    // or ".vtt" gets `extension`, the format picked in the dialog.
    Q_INVOKABLE void saveAs(const QUrl& target, const QString& extension);
    // Opens the Captions folder, creating it when missing.
    Q_INVOKABLE void showFolder();

    // The path a save to `target` writes: the local file, with `extension` added when its name
    // has no subtitle extension of its own.
    static QString targetPath(const QUrl& target, const QString& extension);

signals:
    void jobChanged();
    void availableChanged();
    void savingChanged();
    void saved(const QString& path);
    void saveFailed(const QString& reason);
    void folderOpenFailed();

private:
    void setSaving(bool saving);

    QPointer<CaptionJob> _job;
    QMetaObject::Connection _captionsConnection;
    bool _saving = false;
};
