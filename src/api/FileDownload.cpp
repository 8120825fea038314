#include "FileDownload.h"

#include "CancelToken.h"
#include "MyHttpOverrides.h"
#include "ServiceErrors.h"

#include <QCoroSignal>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <filesystem>

namespace {

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

} // namespace

FileDownload::FileDownload(QUrl url, QString target, QObject* parent)
    : QObject(parent), _url(std::move(url)), _target(std::move(target)) {}

FileDownload::~FileDownload() {
    if (_reply)
        _reply->abort();
}

QCoro::Task<int> FileDownload::run(StatusRule accepted) {
    if (_token && _token->isCancelled())
        throw TransferCancelled(_token->reason());
    _accepted = std::move(accepted);

    QNetworkRequest request(_url);
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(
        MyHttpOverrides::manager().get(request));
    _reply = reply.get();
    reply->setReadBufferSize(readBufferBytes);
    connect(reply.get(), &QNetworkReply::readyRead, this, &FileDownload::receive);
    connect(reply.get(), &QNetworkReply::downloadProgress, this,
            [this](qint64 received, qint64 total) {
                if (_progress)
                    _progress(received, total);
            });
    if (_token) {
        connect(_token.get(), &CancelToken::cancelled, this, [this] {
            _cancelled = true;
            abortLater();
        });
    }
    if (!reply->isFinished())
        co_await qCoro(reply.get(), &QNetworkReply::finished);
    reply->disconnect(this);
    if (_token)
        _token->disconnect(this);

    if (_cancelled)
        throw TransferCancelled(_token->reason());
    if (!_sizeFailure.isEmpty())
        throw TransportError(_sizeFailure);
    if (!_writeFailure.isEmpty())
        throw FileWriteError(_writeFailure);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw TransportError(reply->errorString());
    const int code = status.toInt();
    if (!_accepted(code))
        co_return code;
    if (reply->error() != QNetworkReply::NoError)
        throw TransportError(reply->errorString());
    receive();
    if (!_writeFailure.isEmpty())
        throw FileWriteError(_writeFailure);
    // The network layer may end a body that the server cut short without an error.
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && !reply->hasRawHeader("Content-Encoding") &&
        length.toLongLong() != _written)
        throw TransportError(QStringLiteral("Transfer cut short: %1 of %2 bytes received")
                                 .arg(_written)
                                 .arg(length.toLongLong()));
    if (!_file && !openFile())
        throw FileWriteError(_writeFailure);
    commit();
    co_return code;
}

void FileDownload::receive() {
    if (!_reply)
        return;
    if (_statusRejected || !_writeFailure.isEmpty() || !_sizeFailure.isEmpty()) {
        _reply->readAll();
        return;
    }
    if (!_file) {
        const int status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!_accepted(status)) {
            _statusRejected = true;
            _reply->readAll();
            return;
        }
        if (!openFile()) {
            abortLater();
            return;
        }
    }
    while (_reply->bytesAvailable() > 0) {
        const QByteArray chunk = _reply->read(readBufferBytes);
        if (_maxBytes >= 0 && _written + chunk.size() > _maxBytes) {
            _sizeFailure =
                QStringLiteral("%1 is larger than %2 bytes").arg(_url.toString()).arg(_maxBytes);
            _file.reset();
            abortLater();
            return;
        }
        _written += chunk.size();
        if (_file->write(chunk) != chunk.size()) {
            abortWith(_file->errorString());
            return;
        }
    }
}

bool FileDownload::openFile() {
    _file = std::make_unique<QTemporaryFile>(
        QFileInfo(_target).dir().filePath(QStringLiteral(".download-XXXXXX")));
    if (_file->open())
        return true;
    _writeFailure = _target + QStringLiteral(": ") + _file->errorString();
    _file.reset();
    return false;
}

// Not synced to disk: that would hold the UI thread for seconds on a large file, and the
// temporary name already keeps an incomplete file from looking complete.
void FileDownload::commit() {
    const QString temporary = _file->fileName();
    if (!_file->flush())
        throw FileWriteError(_target + QStringLiteral(": ") + _file->errorString());
    _file->close();
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(temporary.toStdU16String()),
                            std::filesystem::path(_target.toStdU16String()), error);
    if (error)
        throw FileWriteError(_target + QStringLiteral(": ") +
                             QString::fromStdString(error.message()));
    _file->setAutoRemove(false);
}

void FileDownload::abortWith(QString failure) {
    _writeFailure = std::move(failure);
    _file.reset();
    abortLater();
}

// From the event loop, so the awaiting code never resumes inside a signal handler of this class.
void FileDownload::abortLater() {
    if (_reply)
        QTimer::singleShot(0, _reply.data(), &QNetworkReply::abort);
}
