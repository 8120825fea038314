#include "CinemaTabState.h"

#include "AppConfig.h"
#include "AppError.h"
#include "Background.h"
#include "EngineRelease.h"
#include "Log.h"
#include "PlayerLaunch.h"
#include "ServiceAddress.h"
#include "SnackBarHelper.h"
#include "Timing.h"
#include "VideoBloc.h"
#include "VideoHistoryDatabaseHelper.h"

#include <QDateTime>
#include <QPointer>
#include <qcoro/qcorofuture.h>

namespace {

QString text(const HistoryRecord& entry, const char* key) {
    return entry.value(QLatin1String(key)).toString();
}

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

CinemaTabState::CinemaTabState(QObject* parent)
    : QObject(parent), _contentBaseUrl(AppConfig::load().contentBaseUrl) {
    _hideTimer.setSingleShot(true);
    connect(&_hideTimer, &QTimer::timeout, this, [this] {
        _scrollbarVisible = false;
        emit scrollbarVisibleChanged();
    });
    VideoBloc& bloc = VideoBloc::instance();
    connect(&bloc, &VideoBloc::stateChanged, this, &CinemaTabState::onVideoStateChanged);
    bloc.add(LoadVideos{});
}

QString CinemaTabState::formatDuration(int seconds) {
    const int hours = seconds / 3600;
    const QString minutesAndSeconds =
        twoDigits(seconds % 3600 / 60) + QLatin1Char(':') + twoDigits(seconds % 60);
    return hours >= 1 ? twoDigits(hours) + QLatin1Char(':') + minutesAndSeconds : minutesAndSeconds;
}

QString CinemaTabState::lengthText(const QVariant& duration) {
    return duration.isValid() && !duration.isNull() ? formatDuration(duration.toInt())
                                                    : QStringLiteral("N/A");
}

QUrl CinemaTabState::thumbnailSource(const QVariant& isVideo, const QVariant& thumbnail,
                                     const QString& fallbackPath) const {
    const QString own = thumbnail.isNull() ? QString() : thumbnail.toString();
    const QString source =
        isVideo.toInt() == 1 && !own.isEmpty() ? own : _contentBaseUrl + fallbackPath;
    return ServiceAddress::parse(source).value_or(QUrl::fromLocalFile(source));
}

void CinemaTabState::onVideoStateChanged() {
    const auto* loaded = std::get_if<VideoLoaded>(&VideoBloc::instance().state());
    if (!loaded)
        return;
    _library = loaded->videos;
    _continueWatching.setRows(_library.mid(0, 1));
    _search.reset();
    emit libraryChanged();
    // A new library under an active query gets the query again, so a deleted entry never stays
    // listed and a new one shows when it matches.
    applyQuery();
}

void CinemaTabState::performFuzzySearch(const QString& query) {
    if (query != _searchQuery) {
        _searchQuery = query;
        emit searchQueryChanged();
    }
    applyQuery();
}

void CinemaTabState::applyQuery() {
    const quint64 generation = ++_searchGeneration;
    if (_searchQuery.isEmpty()) {
        showRows(_library, generation);
        return;
    }
    searchInBackground(generation);
}

QCoro::Task<void> CinemaTabState::searchInBackground(quint64 generation) {
    QPointer<CinemaTabState> self(this);
    auto matching =
        Background::run([search = _search, library = _library, query = _searchQuery]() mutable {
            if (!search)
                search = std::make_shared<const TitleSearch>(std::move(library));
            return std::pair{search, search->search(query)};
        });
    auto [search, found] = co_await matching;
    if (!self || generation != _searchGeneration)
        co_return;
    _search = std::move(search);
    co_await showRows(std::move(found), generation);
}

QCoro::Task<void> CinemaTabState::showRows(QList<HistoryRecord> rows, quint64 generation) {
    QPointer<CinemaTabState> self(this);
    for (;;) {
        const quint64 revision = _shown.revision();
        auto planning = Background::run(
            [shown = _shown.rows(), rows] { return RowPlan::between(shown, rows); });
        const RowPlan plan = co_await planning;
        if (!self || generation != _searchGeneration || _shown.apply(plan, rows, revision))
            co_return;
    }
}

void CinemaTabState::playVideo(int shownRow) {
    if (shownRow >= 0 && shownRow < _shown.rows().size())
        _playVideo(_shown.rows()[shownRow]);
}

void CinemaTabState::playContinueWatching() {
    if (!_library.isEmpty())
        _playVideo(_library.first());
}

QCoro::Task<void> CinemaTabState::_playVideo(HistoryRecord entry) {
    try {
        const QString path = text(entry, "path");
        QString contentUrl = text(entry, "content_url");
        if (contentUrl.isEmpty()) {
            if (path.isEmpty()) {
                SnackBarHelper::instance().showCustomSnackBar(
                    QStringLiteral("error"),
                    QStringLiteral("Content URL is missing for this video."));
                co_return;
            }
            contentUrl = QStringLiteral("local") + path;
        }

        QString videoId = text(entry, "videoId");
        if (videoId.isEmpty()) {
            videoId = QString::number(QDateTime::currentMSecsSinceEpoch());
            Log::line(QStringLiteral("Generated temporary videoId: ") + videoId);
        }

        QVariant contentId;
        const QString storedContentId = text(entry, "content_id");
        if (!storedContentId.isEmpty()) {
            contentId = storedContentId;
            Log::line(QStringLiteral("Content ID already present: ") + storedContentId);
        } else {
            const std::optional<QString> found =
                co_await VideoHistoryDatabaseHelper::instance().getContentIdForVideo(videoId);
            if (found && !found->isEmpty()) {
                contentId = *found;
                Log::line(QStringLiteral("Retrieved content_id from database for videoId ") +
                          videoId + QStringLiteral(": ") + *found);
            } else {
                Log::line(
                    QStringLiteral("No content_id available. This is normal for local videos."));
            }
        }

        Log::line(QStringLiteral("Playing video with path: ") + path +
                  QStringLiteral(" and content_id: ") + Log::render(contentId));
        PlayerLaunch::push(text(entry, "title"), path, contentUrl,
                           contentId.isValid() ? std::optional(contentId.toString()) : std::nullopt,
                           entry.value(QStringLiteral("watch_time")).toLongLong() * 1000);
    } catch (...) {
        // The player is not opened when the content id cannot be looked up.
        Log::line(QStringLiteral("Error opening video: ") + describeCurrentError());
        SnackBarHelper::instance().showCustomSnackBar(QStringLiteral("error"),
                                                      QStringLiteral("Could not open this video."));
    }
}

void CinemaTabState::deleteVideo(const QString& path) {
    // A player left a moment ago may still be closing this file, and Windows deletes no open
    // file; the wait ends at once when no player is closing.
    EngineRelease::waitForAll();
    VideoBloc::instance().add(DeleteVideo{path});
    SnackBarHelper::instance().showCustomSnackBar(QStringLiteral("delete"),
                                                  QStringLiteral("Deleted"));
}

void CinemaTabState::handleFocusChange(bool hasFocus) {
    Log::line(hasFocus ? QStringLiteral("Search bar gained focus")
                       : QStringLiteral("Search bar lost focus"));
}

void CinemaTabState::showScrollbar() {
    if (!_scrollbarVisible) {
        _scrollbarVisible = true;
        emit scrollbarVisibleChanged();
    }
    _hideTimer.start(Timing::current().scrollbarHide);
}
