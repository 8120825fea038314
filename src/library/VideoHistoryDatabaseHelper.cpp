#include "VideoHistoryDatabaseHelper.h"

#include "AppConfig.h"
#include "AppError.h"
#include "InsertNormaliser.h"
#include "Log.h"
#include "MediaIdentifier.h"
#include "PreferencesStore.h"
#include "VideoHistoryTable.h"

#include <QCoreApplication>
#include <QDateTime>
#include <qcoro/qcorofuture.h>

// g++ 12 destroys a lambda that is built inside a co_await expression twice, so every awaited
// future is built into a local first.

namespace {

bool openingFailed(QFuture<void>& opening) {
    if (!opening.isFinished())
        return false;
    try {
        opening.waitForFinished();
        return false;
    } catch (...) {
        return true;
    }
}

QString textOrEmpty(const QVariant& value) {
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

} // namespace

VideoHistoryDatabaseHelper& VideoHistoryDatabaseHelper::instance() {
    // Lives until the process ends; the thread is stopped with the application object.
    static VideoHistoryDatabaseHelper* helper = [] {
        auto* created = new VideoHistoryDatabaseHelper;
        qAddPostRoutine([] { instance().shutDown(); });
        return created;
    }();
    return *helper;
}

VideoHistoryDatabaseHelper::VideoHistoryDatabaseHelper()
    : _table(std::make_unique<VideoHistoryTable>()) {}

VideoHistoryDatabaseHelper::~VideoHistoryDatabaseHelper() = default;

void VideoHistoryDatabaseHelper::shutDown() {
    _thread.run([table = _table.get()] { table->close(); });
    _thread.stop();
}

template <typename Work> auto VideoHistoryDatabaseHelper::onDatabase(Work work) {
    if (!_opening || openingFailed(*_opening))
        _opening = _thread.run([table = _table.get()] { table->open(); });
    return _thread.run([table = _table.get(), work = std::move(work)] { return work(*table); });
}

QCoro::Task<void> VideoHistoryDatabaseHelper::insertVideo(HistoryRecord record) {
    auto inserting = onDatabase([record](VideoHistoryTable& table) {
        return table.insertOrReplace(InsertNormaliser::normalise(
            record, QDateTime::currentMSecsSinceEpoch(), AppConfig::load().youtubeMainDomain));
    });
    const qint64 id = co_await inserting;
    Log::line(QStringLiteral("The DB response is ") + QString::number(id));
}

QCoro::Task<QList<HistoryRecord>> VideoHistoryDatabaseHelper::getVideoHistory() {
    auto reading = onDatabase([](VideoHistoryTable& table) { return table.allByLastSeen(); });
    co_return co_await reading;
}

QCoro::Task<std::optional<HistoryRecord>> VideoHistoryDatabaseHelper::getVideoByPath(QString path) {
    auto finding = onDatabase([path](VideoHistoryTable& table) { return table.byPath(path); });
    co_return co_await finding;
}

QCoro::Task<std::optional<QString>>
VideoHistoryDatabaseHelper::getContentIdForVideo(QString videoId) {
    auto finding =
        onDatabase([videoId](VideoHistoryTable& table) { return table.firstByVideoId(videoId); });
    const std::optional<HistoryRecord> row = co_await finding;
    if (!row) {
        Log::line(QStringLiteral("No content_id found for videoId ") + videoId);
        co_return std::nullopt;
    }
    const QVariant contentId = row->value(QStringLiteral("content_id"));
    Log::line(QStringLiteral("Retrieved content_id from DB for videoId ") + videoId +
              QStringLiteral(": ") + Log::render(contentId));
    if (!contentId.isValid() || contentId.isNull())
        co_return std::nullopt;
    co_return contentId.toString();
}

QCoro::Task<int> VideoHistoryDatabaseHelper::updateContentIdForVideoByPath(QString path,
                                                                           QString contentId) {
    auto updating = onDatabase([path, contentId](VideoHistoryTable& table) {
        return table.updateContentId(path, contentId);
    });
    co_return co_await updating;
}

QCoro::Task<void> VideoHistoryDatabaseHelper::updateVideoWatchTime(QString path,
                                                                   int watchTimeSeconds) {
    auto updating = onDatabase([path, watchTimeSeconds](VideoHistoryTable& table) {
        table.updateWatchTime(path, watchTimeSeconds, QDateTime::currentMSecsSinceEpoch());
    });
    co_await updating;
}

QCoro::Task<void> VideoHistoryDatabaseHelper::updateFileHash(QString path, QString fileHash) {
    auto updating = onDatabase(
        [path, fileHash](VideoHistoryTable& table) { table.updateFileHash(path, fileHash); });
    co_await updating;
}

QCoro::Task<void> VideoHistoryDatabaseHelper::deleteVideo(QString path) {
    auto deleting =
        onDatabase([path](VideoHistoryTable& table) { return table.deleteByPath(path); });
    const std::optional<HistoryRecord> row = co_await deleting;
    if (!row)
        co_return;
    const QString fileHash = textOrEmpty(row->value(QStringLiteral("file_hash")));
    const QString videoId = textOrEmpty(row->value(QStringLiteral("videoId")));
    for (const QString& identifier : {fileHash, videoId}) {
        if (identifier.isEmpty())
            continue;
        if (MediaIdentifier::isFileHash(identifier) || MediaIdentifier::isYouTubeId(identifier))
            _removeAssociatedData(identifier);
        else
            Log::line(QStringLiteral("Preference keys kept: not a media identifier: ") +
                      identifier);
    }
    PreferencesStore& store = PreferencesStore::instance();
    auto writing = store.written();
    if (!co_await writing)
        throw AppError(QStringLiteral("Could not write the preferences store at ") +
                       store.filePath());
}

QCoro::Task<void> VideoHistoryDatabaseHelper::closeConnection() {
    _opening.reset();
    auto closing = _thread.run([table = _table.get()] { table->close(); });
    co_await closing;
}

void VideoHistoryDatabaseHelper::_removeAssociatedData(const QString& identifier) {
    // Only the identifier itself and the keys it opens with "_" belong to the media: a short
    // YouTube id must not take unrelated keys ("app_theme") with it.
    PreferencesStore& store = PreferencesStore::instance();
    const QString prefix = identifier + QLatin1Char('_');
    store.remove(identifier);
    store.remove(prefix + QStringLiteral("language"));
    const QStringList keys = store.keys();
    for (const QString& key : keys) {
        if (key.startsWith(prefix))
            store.remove(key);
    }
}
