/*
 * Turns a coroutine's failure into text that a test can compare, by awaiting it inside a second
 * coroutine that catches the exception, and registers the video backend with options for headless
 * runs.
 */
#include "PlayerTestSupport.h"

#include "AppError.h"
#include "VideoPlaybackComponent.h"

namespace {

QCoro::Task<QString> capture(QCoro::Task<void> task) {
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        co_return describeError(error);
    }
    co_return QString();
}

} // namespace

QString errorOf(QCoro::Task<void> task) {
    return QCoro::waitFor(capture(std::move(task)));
}

void registerHeadlessBackend(const QVariantMap& extraOptions) {
    QVariantMap options{
        {QStringLiteral("platforms"),
         QStringList{QStringLiteral("windows"), QStringLiteral("macos"), QStringLiteral("linux")}},
        {QStringLiteral("ao"), QStringLiteral("null")},
        {QStringLiteral("hwdec"), QStringLiteral("no")}};
    // Extra options go in last, so a caller's value replaces the default under the same key.
    options.insert(extraOptions);
    VideoPlaybackComponent::registerBackend(options);
}
