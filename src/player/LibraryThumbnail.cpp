#include "LibraryThumbnail.h"

#include "AppError.h"
#include "Log.h"
#include "ServiceAddress.h"
#include "VideoHistoryDatabaseHelper.h"

#include <QFileInfo>
#include <qcoro/qcorotask.h>

namespace {

QCoro::Task<QUrl> thumbnailOf(QString path) {
    try {
        auto reading = VideoHistoryDatabaseHelper::instance().getVideoByPath(path);
        const std::optional<HistoryRecord> row = co_await reading;
        const QString thumbnail =
            row ? row->value(QStringLiteral("thumbnail")).toString() : QString();
        if (const std::optional<QUrl> remote = ServiceAddress::parse(thumbnail))
            co_return *remote;
        co_return QFileInfo(thumbnail).isFile() ? QUrl::fromLocalFile(thumbnail) : QUrl();
    } catch (...) {
        Log::line(QStringLiteral("Error loading the library thumbnail: ") + describeCurrentError());
        co_return QUrl();
    }
}

} // namespace

void LibraryThumbnail::setPath(const QString& path) {
    if (_path == path)
        return;
    _path = path;
    emit pathChanged();
    QCoro::connect(thumbnailOf(path), this, [this, path](const QUrl& source) {
        if (path != _path || source == _source)
            return;
        _source = source;
        emit sourceChanged();
    });
}
