#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryFile>
#include <QUrl>
#include <functional>
#include <memory>

class CancelToken;
class QNetworkReply;

// One GET streamed into a file. The body is written under a temporary name in the target's folder
// and renamed over the target only once all of it arrived, so a failed or cancelled transfer
// leaves no file that looks complete. The read buffer is bounded, so memory stays flat whatever
// the size.
class FileDownload : public QObject {
    Q_OBJECT

public:
    using Progress = std::function<void(qint64 received, qint64 total)>;
    using StatusRule = std::function<bool(int status)>;

    FileDownload(QUrl url, QString target, QObject* parent = nullptr);
    ~FileDownload() override;

    // Called for every progress report; total is -1 when the length is not known.
    void setProgressHandler(Progress progress) { _progress = std::move(progress); }
    // A token that cancels the transfer; one cancelled already stops it before it starts.
    void setCancelToken(std::shared_ptr<CancelToken> token) { _token = std::move(token); }
    // A body longer than this ends the transfer with TransportError; no limit by default.
    void setMaxBytes(qint64 maxBytes) { _maxBytes = maxBytes; }

    // Yields the HTTP status. The file is written only when `accepted` holds for the status.
    // Throws TransferCancelled, TransportError (connection, a transfer cut short) or
    // FileWriteError (the target's folder refuses the file).
    QCoro::Task<int> run(StatusRule accepted);

    static constexpr qint64 readBufferBytes = 1024 * 1024;
    // The largest picture the program fetches from the service's addresses.
    static constexpr qint64 maxThumbnailBytes = 10 * 1024 * 1024;

private:
    void receive();
    void abortWith(QString failure);
    bool openFile();
    void commit();
    void abortLater();

    QUrl _url;
    QString _target;
    Progress _progress;
    std::shared_ptr<CancelToken> _token;
    StatusRule _accepted;
    QPointer<QNetworkReply> _reply;
    std::unique_ptr<QTemporaryFile> _file;
    bool _statusRejected = false;
    bool _cancelled = false;
    qint64 _written = 0;
    qint64 _maxBytes = -1;
    QString _sizeFailure;
    QString _writeFailure;
};
