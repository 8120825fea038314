#include "StratoAPI.h"

#include "AppError.h"
#include "JsonReading.h"
#include "MultipartBody.h"
#include "ReplyText.h"

namespace {

// The service's "message" of a failure reply, or `fallback` when it sent none.
QString failureMessage(const HttpReply& reply, const QString& fallback) {
    const OrderedJson object = JsonReading::parseObject(ReplyText::byCharset(reply));
    const auto found = object.find("message");
    if (found == object.end() || found->is_null())
        return fallback;
    return JsonReading::requiredString(object, "message");
}

} // namespace

QCoro::Task<StratoConvertResponse> StratoAPI::uploadAndConvertAudio(QString file, QString email,
                                                                    QString key) const {
    const QString url = convertPath;
    const ServiceCredentials credentials{key, email};
    try {
        auto form = std::make_unique<MultipartBody>();
        form->addText(QStringLiteral("email"), email);
        form->addText(QStringLiteral("key"), key);
        form->setFile(QStringLiteral("file"), file, "application/octet-stream");
        Log::line(QStringLiteral("Uploading audio for conversion to ") + url);
        const HttpReply reply = co_await postMultipart(url, std::move(form));
        if (reply.statusCode == 200)
            co_return StratoConvertResponse::fromJson(
                JsonReading::parseObject(ReplyText::byCharset(reply)));
        const QString fallback = QStringLiteral("Failed to convert audio to video.");
        throw AppError(fallback + QStringLiteral(" Status Code: ") +
                       QString::number(reply.statusCode) + QStringLiteral(". Message: ") +
                       failureMessage(reply, fallback));
    } catch (...) {
        throw AppError(credentials.redact(QStringLiteral("Error converting audio to video: ") +
                                          describeCurrentError()));
    }
}

QCoro::Task<StratoUploadResponse> StratoAPI::uploadYouTubeVideo(QString contentUrl, QString email,
                                                                QString key) const {
    const QString url = downloadPath;
    const ServiceCredentials credentials{key, email};
    try {
        const OrderedJson body = {{"email", email.toStdString()},
                                  {"key", key.toStdString()},
                                  {"content_url", contentUrl.toStdString()},
                                  {"mode", "moderate"}};
        OrderedJson logged = body;
        logged.erase("key");
        Log::line(QStringLiteral("Sending request to ") + url + QStringLiteral(" with body: ") +
                  Log::render(logged));
        const HttpReply reply = co_await postJson(url, body);
        if (reply.statusCode == 200)
            co_return StratoUploadResponse::fromJson(
                JsonReading::parseObject(ReplyText::byCharset(reply)));
        const QString fallback = QStringLiteral("Failed to upload YouTube video.");
        throw AppError(fallback + QStringLiteral(" Status Code: ") +
                       QString::number(reply.statusCode) + QStringLiteral(". Message: ") +
                       failureMessage(reply, fallback));
    } catch (...) {
        throw AppError(credentials.redact(QStringLiteral("Error uploading YouTube video: ") +
                                          describeCurrentError()));
    }
}
