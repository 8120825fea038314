#include "MediaImport.h"

#include <QQmlEngine>
#include <memory>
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
    VideoHelper::PathProvider provider = _provider;
    if (!provider)
        provider = [this] { return pickInDialog(); };
    auto run = [](std::unique_ptr<VideoHelper> helper, bool dark,
                  MediaImport* import) -> QCoro::Task<void> {
        auto importing = helper->pickAndSaveMedia(dark);
        co_await std::move(importing);
        emit import->importFinished();
    };
    run(std::make_unique<VideoHelper>(std::move(provider)), isDark, this);
}

void MediaImport::answerPick(const QUrl& file) {
    emit pickAnswered(file.isLocalFile() ? file.toLocalFile() : QString());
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
