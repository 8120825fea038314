#include "MediaImport.h"

#include "MediaFormats.h"

#include <QQmlEngine>
#include <qcoro/qcorosignal.h>

MediaImport::MediaImport(QObject* parent) : QObject(parent) {}

MediaImport& MediaImport::instance() {
    static MediaImport* import = new MediaImport(nullptr);
    return *import;
}

MediaImport* MediaImport::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void MediaImport::pickAndSaveMedia(bool isDark) {
    // A second press before the dialog shows (or while its import runs) would import twice.
    if (_pressedImportRunning)
        return;
    VideoHelper::PathProvider provider = _provider;
    if (!provider)
        provider = [this] { return pickInDialog(); };
    runPressed(std::move(provider), isDark);
}

// The process-wide instance lives until the end, so `this` stays valid across the wait.
QCoro::Task<void> MediaImport::runPressed(VideoHelper::PathProvider provider, bool isDark) {
    _pressedImportRunning = true;
    auto importing = run(std::move(provider), isDark);
    co_await std::move(importing);
    _pressedImportRunning = false;
}

QCoro::Task<void> MediaImport::importGivenFile(QString path, bool isDark) {
    auto importing =
        run([path]() -> QCoro::Task<std::optional<QString>> { co_return path; }, isDark);
    co_await std::move(importing);
}

QCoro::Task<void> MediaImport::run(VideoHelper::PathProvider provider, bool isDark) {
    // The helper lives in this frame, which stays until its import ends.
    VideoHelper helper(std::move(provider));
    auto importing = helper.pickAndSaveMedia(isDark);
    co_await std::move(importing);
    emit importFinished();
}

void MediaImport::answerPick(const QUrl& file) {
    emit pickAnswered(file.isLocalFile() ? file.toLocalFile() : QString());
}

QStringList MediaImport::nameFilters() {
    return MediaFormats::nameFilters();
}

void MediaImport::setPathProvider(VideoHelper::PathProvider provider) {
    _provider = std::move(provider);
}

QCoro::Task<std::optional<QString>> MediaImport::pickInDialog() {
    emit pickRequested();
    const QString path = co_await qCoro(this, &MediaImport::pickAnswered);
    if (path.isEmpty())
        co_return std::nullopt;
    co_return path;
}
