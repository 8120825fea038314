#pragma once

#include "Attempt.h"
#include "ServiceCredentials.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class CancelToken;
struct StoredKey;
struct StratoUploadResponse;

// The state of the YouTube link field on the home tab: validation of the link, the download with
// its progress, speed and cancellation, the record and the player push. One per view; destroying
// it cancels a download under way.
class YoutubeVideoDownloaderState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString link READ link NOTIFY linkChanged)
    Q_PROPERTY(bool buttonVisible READ buttonVisible NOTIFY changed)
    Q_PROPERTY(bool downloading READ downloading NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(int progressPercent READ progressPercent NOTIFY changed)
    Q_PROPERTY(QString speedText READ speedText NOTIFY changed)

public:
    explicit YoutubeVideoDownloaderState(QObject* parent = nullptr);
    ~YoutubeVideoDownloaderState() override;

    // The validator of the field: the error text, or "".
    Q_INVOKABLE QString validateLink(const QString& text) const;
    // Every edit of the field.
    Q_INVOKABLE void linkEdited(const QString& text);
    // The download button: publishes the link and starts the download.
    Q_INVOKABLE void download();
    Q_INVOKABLE void cancelDownload();

    QString link() const { return _link; }
    bool buttonVisible() const { return _buttonVisible; }
    bool downloading() const { return _downloading; }
    double progress() const { return _progress; }
    int progressPercent() const;
    QString speedText() const;
    double speed() const { return _speed; }

    // What one download knows once the service answered, and how its transfer ended; defined
    // with the download's steps, which alone use them.
    struct Download;
    struct Transferred;

signals:
    void linkChanged();
    void changed();
    // A download ended, whatever its outcome.
    void downloadFinished();

private:
    // The download's steps. Each wait is work that does not touch this state; its outcome is
    // applied by the next step only while the state exists.
    void _downloadYouTubeVideo(QString link);
    void withCredentials(const QString& link, const std::shared_ptr<CancelToken>& token,
                         const std::optional<QString>& email, const StoredKey& storedKey);
    void withReply(const std::shared_ptr<CancelToken>& token, const ServiceCredentials& credentials,
                   const QString& link, const QString& videoId,
                   const Attempt<StratoUploadResponse>& reply);
    void withFolder(const std::shared_ptr<CancelToken>& token, const Download& download,
                    const Attempt<QString>& folder);
    void withSize(const std::shared_ptr<CancelToken>& token, const Download& download,
                  const Attempt<QString>& folder, const Attempt<std::optional<qint64>>& size);
    void withTransfer(const std::shared_ptr<CancelToken>& token, const Download& download,
                      const Transferred& transferred);
    // The general failure: the service, the file name, the folder.
    void failDownload(const std::shared_ptr<CancelToken>& token, const QString& error);
    void finish(const std::shared_ptr<CancelToken>& token);

    void onProgress(qint64 received, qint64 total);
    void sampleSpeed();
    void setDownloading(bool downloading);
    void setProgress(double progress);
    // True while `token` belongs to the latest download (an older one cancelled meanwhile must
    // leave the view to the newer).
    bool isCurrent(const std::shared_ptr<CancelToken>& token) const {
        return token == _cancelToken;
    }
    void startSpeedTimer();
    void stopSpeedTimer();

    QString _link;
    bool _buttonVisible = false;
    bool _downloading = false;
    double _progress = 0;
    qint64 _receivedBytes = 0;
    qint64 _sampledBytes = 0;
    QElapsedTimer _sampleTime;
    QTimer _speedTimer;
    qint64 _totalBytes = 0;
    double _speed = 0;
    std::shared_ptr<CancelToken> _cancelToken;
};
