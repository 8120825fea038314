#include "ExternalFiles.h"

#include "MediaImport.h"
#include "ThemeCubit.h"

#include <QQmlEngine>

ExternalFiles::ExternalFiles(QObject* parent) : QObject(parent) {}

ExternalFiles& ExternalFiles::instance() {
    static ExternalFiles* files = new ExternalFiles(nullptr);
    return *files;
}

ExternalFiles* ExternalFiles::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void ExternalFiles::start() {
    _started = true;
    if (!_importing && !_queue.isEmpty())
        importQueued();
}

void ExternalFiles::open(const QStringList& paths) {
    _queue.append(paths);
    if (_started && !_importing && !_queue.isEmpty())
        importQueued();
}

void ExternalFiles::openHandedOver(const QStringList& paths) {
    emit handedOver();
    open(paths);
}

void ExternalFiles::openUrls(const QList<QUrl>& urls) {
    QStringList paths;
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    open(paths);
}

QCoro::Task<void> ExternalFiles::importQueued() {
    // The process-wide instance lives until the end, so `this` stays valid across the waits.
    _importing = true;
    while (!_queue.isEmpty()) {
        // An open player stays until the import has the new file ready to play (it then leaves,
        // keeping its position): a file that cannot be imported never stops it.
        auto importing = MediaImport::instance().importGivenFile(_queue.takeFirst(),
                                                                 ThemeCubit::instance().isDark());
        co_await std::move(importing);
    }
    _importing = false;
}
