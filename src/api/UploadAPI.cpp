#include "UploadAPI.h"

#include "AppError.h"
#include "Background.h"
#include "MultipartBody.h"
#include "StackTrace.h"
#include "UploadReply.h"
#include "VideoHistoryDatabaseHelper.h"

#include <QCoro/QCoroFuture>
#include <utility>

QCoro::Task<QString> UploadAPI::originalFileFormat(QString filePath) {
    const QString fallback = QStringLiteral("NA");
    std::optional<HistoryRecord> record;
    QString failure;
    QString stackTrace;
    try {
        record = co_await VideoHistoryDatabaseHelper::instance().getVideoByPath(filePath);
    } catch (...) {
        failure = describeCurrentError();
        stackTrace = currentStackTrace();
    }
    if (!failure.isNull()) {
        Log::line(QStringLiteral("Error retrieving original_file_format from DB for filePath: ") +
                  filePath + QStringLiteral(". Using default: ") + fallback);
        Log::line(QStringLiteral("Error: ") + failure);
        Log::line(QStringLiteral("Stack Trace: ") + stackTrace);
        co_return fallback;
    }
    const QVariant format =
        record ? record->value(QStringLiteral("original_file_format")) : QVariant();
    if (!format.isValid() || format.isNull()) {
        Log::line(QStringLiteral("original_file_format not found in DB for filePath: ") + filePath +
                  QStringLiteral(". Using default: ") + fallback);
        co_return fallback;
    }
    Log::line(QStringLiteral("Retrieved original_file_format from DB: ") + format.toString() +
              QStringLiteral(" for filePath: ") + filePath);
    co_return format.toString();
}

QCoro::Task<QString> UploadAPI::uploadAudioFile(QString filePath, QString contentUrl) const {
    const QString url = audioUploadPath;
    Log::line(QStringLiteral("Upload 7877 ") + filePath + QStringLiteral(" ----> ") + contentUrl);
    const ServiceCredentials credentials = co_await getDetails();
    Log::line(QStringLiteral("super.audioUploadPath,") + url);
    Log::line(QStringLiteral("file path,") + filePath);
    const QString format = co_await originalFileFormat(filePath);
    Log::line(QStringLiteral("contentUrl ") + contentUrl);

    auto form = std::make_unique<MultipartBody>();
    form->addText(QStringLiteral("original_file_format"), format);
    form->addText(QStringLiteral("key"), credentials.key);
    form->addText(QStringLiteral("email"), credentials.email);
    form->addText(QStringLiteral("method"), QStringLiteral("moderate"));
    form->addText(QStringLiteral("content_url"), contentUrl);
    form->setFile(QStringLiteral("file"), filePath, "audio/mpeg");
    const HttpReply reply = co_await postMultipart(url, std::move(form));

    if (reply.statusCode != 200) {
        const QString prefix = QStringLiteral("Upload failed with status: ");
        Log::line(prefix + QString::number(reply.statusCode));
        Log::line(prefix + reply.describe());
        auto rendering = Background::run([body = reply.body, credentials] {
            return UploadReply::failureText(body, credentials);
        });
        Log::line(QStringLiteral("response: ") + co_await rendering);
        co_return QString();
    }
    auto parsing = Background::run(
        [body = reply.body, credentials] { return UploadReply::parse(body, credentials); });
    const UploadReply::Parsed parsed = co_await parsing;
    Log::line(parsed.rendered);
    Log::line(QStringLiteral("Upload successful: ") + parsed.rendered);
    co_return UploadReply::contentId(parsed.parsed);
}
