#include "VideoBloc.h"

#include "AppError.h"
#include "AppFileRemoval.h"
#include "Background.h"
#include "EntrySubtitleFiles.h"
#include "Log.h"
#include "VideoHistoryDatabaseHelper.h"

#include <QPointer>
#include <QQmlEngine>
#include <algorithm>
#include <qcoro/qcorofuture.h>

// g++ 12 destroys a lambda that is built inside a co_await expression twice, so the background
// jobs are built into locals first.

namespace {

QString loadedLines(const QList<HistoryRecord>& rows) {
    const QString path = QStringLiteral("path");
    const QString contentId = QStringLiteral("content_id");
    QString text;
    text.reserve(rows.size() * 128);
    for (const HistoryRecord& row : rows) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QLatin1String("Loaded video with path: ");
        text += row.value(path).toString();
        text += QLatin1String(" and content_id: ");
        text += Log::render(row.value(contentId));
    }
    return text;
}

QString thumbnailFile(const HistoryRecord& row) {
    const QVariant thumbnail = row.value(QStringLiteral("thumbnail"));
    if (thumbnail.typeId() != QMetaType::QString)
        return {};
    const QString text = thumbnail.toString();
    return text.contains(QLatin1String("://")) ? QString() : text;
}

bool usedByAny(const QList<HistoryRecord>& rows, const QString& thumbnail) {
    return std::any_of(rows.begin(), rows.end(),
                       [&](const HistoryRecord& row) { return thumbnailFile(row) == thumbnail; });
}

// A picture no row shows any more is removed; one that another row still shows stays.
QCoro::Task<void> removeUnusedThumbnail(QString thumbnail, QList<HistoryRecord> rows) {
    if (thumbnail.isEmpty() || usedByAny(rows, thumbnail))
        co_return;
    auto removing =
        Background::run([thumbnail] { return AppFileRemoval::removeIfInsideAppFolder(thumbnail); });
    if (co_await removing)
        Log::line(QStringLiteral("-------------- thumbnail file deleted"));
}

} // namespace

VideoBloc::VideoBloc(VideoHistoryDatabaseHelper& database, QObject* parent)
    : QObject(parent), _database(database) {}

VideoBloc& VideoBloc::instance() {
    static VideoBloc* bloc = new VideoBloc(VideoHistoryDatabaseHelper::instance());
    return *bloc;
}

VideoBloc* VideoBloc::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void VideoBloc::add(VideoEvent event) {
    QCoro::Task<VideoState> handling = std::visit(
        [this](auto&& value) {
            using Event = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Event, LoadVideos>) {
                publish(VideoLoading{});
                return _onLoadVideos(_database);
            } else if constexpr (std::is_same_v<Event, AddVideo>) {
                return _onAddVideo(_database, std::move(value));
            } else if constexpr (std::is_same_v<Event, UpdateVideo>) {
                return _onUpdateVideo(_database, std::move(value));
            } else {
                return _onDeleteVideo(_database, std::move(value));
            }
        },
        std::move(event));
    // The store may be gone when the work ends; its outcome is published only while it exists.
    ++_eventsInHand;
    QCoro::connect(std::move(handling), this, [this](VideoState state) {
        --_eventsInHand;
        publish(std::move(state));
    });
}

VideoBloc::StateKind VideoBloc::kind() const {
    if (std::holds_alternative<VideoLoaded>(_state))
        return StateKind::Loaded;
    if (std::holds_alternative<VideoError>(_state))
        return StateKind::Error;
    return StateKind::Loading;
}

QString VideoBloc::errorMessage() const {
    const auto* error = std::get_if<VideoError>(&_state);
    return error ? error->message : QString();
}

void VideoBloc::publish(VideoState state) {
    _state = std::move(state);
    if (const auto* loaded = std::get_if<VideoLoaded>(&_state))
        showRows(loaded->videos);
    emit stateChanged();
}

QCoro::Task<void> VideoBloc::showRows(QList<HistoryRecord> rows) {
    // The rows are compared on the pool: two libraries of 100,000 entries took 137 ms to compare
    // on the UI thread. A later library supersedes this one; one shown meanwhile is compared
    // again.
    QPointer<VideoBloc> self(this);
    const quint64 generation = ++_rowsGeneration;
    for (;;) {
        const quint64 revision = _videos.revision();
        auto planning = Background::run(
            [shown = _videos.rows(), rows] { return RowPlan::between(shown, rows); });
        const RowPlan plan = co_await planning;
        if (!self || generation != _rowsGeneration || _videos.apply(plan, rows, revision))
            co_return;
    }
}

QCoro::Task<VideoState> VideoBloc::_onLoadVideos(VideoHistoryDatabaseHelper& database) {
    try {
        QList<HistoryRecord> rows = co_await database.getVideoHistory();
        // A large library makes many lines; they are put together and written off the UI thread.
        if (!rows.isEmpty()) {
            auto logging = Background::run([rows] { Log::line(loadedLines(rows)); });
            co_await logging;
        }
        co_return VideoLoaded{std::move(rows)};
    } catch (...) {
        co_return VideoError{QStringLiteral("Failed to load videos: ") + describeCurrentError()};
    }
}

QCoro::Task<VideoState> VideoBloc::_onAddVideo(VideoHistoryDatabaseHelper& database,
                                               AddVideo event) {
    try {
        // A row replaced by this one may leave its picture to nobody. Both statements are
        // issued before any wait, so the insert keeps its place among the events' statements.
        const QString path = event.record.value(QStringLiteral("path")).toString();
        auto lookingUp = database.getVideoByPath(path);
        auto inserting = database.insertVideo(std::move(event.record));
        const std::optional<HistoryRecord> replaced = co_await std::move(lookingUp);
        co_await std::move(inserting);
        QList<HistoryRecord> rows = co_await database.getVideoHistory();
        if (replaced)
            co_await removeUnusedThumbnail(thumbnailFile(*replaced), rows);
        co_return VideoLoaded{std::move(rows)};
    } catch (...) {
        co_return VideoError{QStringLiteral("Failed to add video: ") + describeCurrentError()};
    }
}

QCoro::Task<VideoState> VideoBloc::_onUpdateVideo(VideoHistoryDatabaseHelper& database,
                                                  UpdateVideo event) {
    try {
        co_await database.updateVideoWatchTime(event.path, event.watchTime);
        QList<HistoryRecord> rows = co_await database.getVideoHistory();
        co_return VideoLoaded{std::move(rows)};
    } catch (...) {
        co_return VideoError{QStringLiteral("Failed to update video: ") + describeCurrentError()};
    }
}

QCoro::Task<VideoState> VideoBloc::_onDeleteVideo(VideoHistoryDatabaseHelper& database,
                                                  DeleteVideo event) {
    try {
        const std::optional<HistoryRecord> row = co_await database.getVideoByPath(event.path);
        if (!row)
            co_return VideoError{QStringLiteral("Video not found in the database.")};
        const QString mediaPath = row->path();
        const QString thumbnail = thumbnailFile(*row);
        auto removingMedia = Background::run(
            [mediaPath] { return AppFileRemoval::removeIfInsideAppFolder(mediaPath); });
        if (co_await removingMedia)
            Log::line(QStringLiteral("-------------- video file deleted"));
        auto removingSubtitles =
            Background::run([mediaPath] { return EntrySubtitleFiles::removeAll(mediaPath); });
        if (co_await removingSubtitles > 0)
            Log::line(QStringLiteral("-------------- subtitle files deleted"));
        // Another entry may show the same picture (libraries written before pictures had names
        // of their own); it keeps it.
        QList<HistoryRecord> others = co_await database.getVideoHistory();
        others.removeIf([&](const HistoryRecord& other) { return other.path() == mediaPath; });
        co_await removeUnusedThumbnail(thumbnail, others);
        co_await database.deleteVideo(event.path);
        Log::line(QStringLiteral("-------------- video history deleted"));
        QList<HistoryRecord> rows = co_await database.getVideoHistory();
        co_return VideoLoaded{std::move(rows)};
    } catch (...) {
        co_return VideoError{QStringLiteral("Failed to delete video: ") + describeCurrentError()};
    }
}
