/*
 * Keeps the cinema page's lists in step with the library, the search query and the stored caption
 * languages. Each loaded library replaces the copy held here and runs the query again; title
 * matches, said lines and chips are worked out in the background and applied when they come back.
 * Since results can arrive late, each search and each chip computation takes a generation number,
 * and its result is dropped once a newer one has begun. The title index follows the library
 * revision instead, so it outlives a change of query. Playing a row gathers address, content id
 * and start position from its entry for the player.
 */
#include "CinemaTabState.h"

#include "AppConfig.h"
#include "AppError.h"
#include "Background.h"
#include "CaptionIndex.h"
#include "CaptionIndexTable.h"
#include "CaptionSearchText.h"
#include "CaptionSetKey.h"
#include "EngineRelease.h"
#include "Log.h"
#include "PlayerLaunch.h"
#include "ServiceAddress.h"
#include "SnackBarHelper.h"
#include "SubtitleFileIndex.h"
#include "Timing.h"
#include "VideoBloc.h"
#include "VideoHistoryDatabaseHelper.h"

#include <QDateTime>
#include <QPointer>
#include <algorithm>
#include <optional>
#include <qcoro/qcorofuture.h>

namespace {

// A column without a value gives an empty string, which is how the callers below recognise a
// missing one.
QString text(const HistoryRecord& entry, const char* key) {
    return entry.value(QLatin1String(key)).toString();
}

// What an entry's lines are indexed under: the file hash and the video id its captions are stored
// under, and its subtitle files' media.
QStringList indexedMediaOf(const HistoryRecord& entry) {
    QStringList medias;
    // Empty values are left out: otherwise entries without a hash or an id would share the empty
    // string as a key and pass for the same media.
    for (const char* column : {"file_hash", "videoId"})
        if (const QString media = text(entry, column); !media.isEmpty())
            medias.append(media);
    if (const QString path = text(entry, "path"); !path.isEmpty())
        medias.append(CaptionIndexTable::subtitleFileMedia(path));
    return medias;
}

// `entries` without those that have no stored captions or subtitles.
QList<HistoryRecord> withCaptions(const QList<HistoryRecord>& entries,
                                  const QHash<QString, QStringList>& languages) {
    QList<HistoryRecord> kept;
    for (const HistoryRecord& entry : entries) {
        const QStringList medias = indexedMediaOf(entry);
        if (std::any_of(medias.cbegin(), medias.cend(),
                        [&languages](const QString& media) { return languages.contains(media); }))
            kept.append(entry);
    }
    return kept;
}

// Enough lines to scroll through; the index finds them in a few milliseconds.
constexpr int saidLineLimit = 50;

QCoro::Task<QList<CaptionHit>> searchCaptions(QString query) {
    auto searching = CaptionIndex::instance().search(query, saidLineLimit);
    try {
        // Awaited inside the try, so a failing search is caught here and ends as an empty list
        // instead of reaching findSaidLines.
        co_return co_await searching;
    } catch (...) {
        Log::line(QStringLiteral("Could not search the captions: ") + describeCurrentError());
        co_return QList<CaptionHit>{};
    }
}

// The hits whose media is in the library, with their entry.
QList<SaidLine> saidLinesOf(const QList<CaptionHit>& hits, const QList<HistoryRecord>& library) {
    // Seeded with the media of the hits alone, so the pass over the library stores only entries
    // that a hit needs. When two entries share a media, the later one in the library is taken.
    QHash<QString, std::optional<HistoryRecord>> byMedia;
    for (const CaptionHit& hit : hits)
        byMedia.insert(hit.media, std::nullopt);
    for (const HistoryRecord& entry : library)
        for (const QString& media : indexedMediaOf(entry))
            if (const auto wanted = byMedia.find(media); wanted != byMedia.end())
                *wanted = entry;
    QList<SaidLine> lines;
    // Going through the hits keeps the order the index gave them. A hit whose media no entry
    // claimed still holds nullopt and is skipped.
    for (const CaptionHit& hit : hits)
        if (const std::optional<HistoryRecord>& entry = byMedia.value(hit.media))
            lines.append(SaidLine{*entry, hit});
    return lines;
}

// The lines matching `query`, matched with their entries away from the UI thread: a library of
// many thousand entries would otherwise stall a keystroke.
QCoro::Task<QList<SaidLine>> findSaidLines(QString query, QList<HistoryRecord> library) {
    const QList<CaptionHit> hits = co_await searchCaptions(query);
    if (hits.isEmpty())
        co_return QList<SaidLine>{};
    auto matching = Background::run([hits, library] { return saidLinesOf(hits, library); });
    co_return co_await matching;
}

// For each entry path with stored captions or subtitle files, the chips of their languages.
QVariantMap captionChipsOf(const QList<HistoryRecord>& library,
                           const QHash<QString, QStringList>& languagesByMedia) {
    QVariantMap chips;
    if (languagesByMedia.isEmpty())
        return chips;
    for (const HistoryRecord& entry : library) {
        // The same language can be stored under the hash, the id and a subtitle file; the repeats
        // are gathered here and dropped by chipsFor.
        QStringList languages;
        for (const QString& media : indexedMediaOf(entry))
            languages += languagesByMedia.value(media);
        if (!languages.isEmpty())
            chips.insert(text(entry, "path"), CinemaTabState::chipsFor(languages));
    }
    return chips;
}

// A failed read is logged and gives an empty map, which counts as no captions stored.
QCoro::Task<QHash<QString, QStringList>> readCaptionLanguages() {
    auto reading = CaptionIndex::instance().languagesByMedia();
    try {
        co_return co_await reading;
    } catch (...) {
        Log::line(QStringLiteral("Could not read the stored caption languages: ") +
                  describeCurrentError());
        co_return QHash<QString, QStringList>{};
    }
}

constexpr qsizetype chipsShown = 3;

// Pads to at least two digits and never cuts: 7 gives "07", 123 stays "123".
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
    // Sets indexed at an upgrade get their chips once they are in.
    connect(&CaptionIndex::instance(), &CaptionIndex::indexingChanged, this, [this] {
        if (!CaptionIndex::instance().indexing())
            loadCaptionLanguages();
    });
    connect(&SubtitleFileIndex::instance(), &SubtitleFileIndex::changed, this, [this] {
        loadCaptionLanguages();
        // A changed subtitle file can add or remove lines that match the query. Without a query no
        // said lines are listed, so there is nothing to search again.
        if (!_searchQuery.isEmpty())
            applyQuery();
    });
    // Comes after the connections above, so the state change it leads to cannot be missed.
    bloc.add(LoadVideos{});
}

// 3725 seconds give 1 hour, then 125 / 60 = 2 minutes and 5 seconds: "01:02:05". 59 seconds give
// "00:59", without the hours.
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
    // An absent video flag converts to 0, so such an entry takes the fallback image even when it
    // has a thumbnail of its own.
    const QString source =
        isVideo.toInt() == 1 && !own.isEmpty() ? own : _contentBaseUrl + fallbackPath;
    return ServiceAddress::parse(source).value_or(QUrl::fromLocalFile(source));
}

void CinemaTabState::onVideoStateChanged() {
    const auto* loaded = std::get_if<VideoLoaded>(&VideoBloc::instance().state());
    // Any other state leaves the last loaded library on the page.
    if (!loaded)
        return;
    _library = loaded->videos;
    // Raised together with the new library, so an index still being built from the old one is not
    // kept when it arrives.
    ++_libraryRevision;
    // Relies on the loaded list starting with the entry seen last. For an empty library, mid gives
    // an empty list and the model has no row.
    _continueWatching.setRows(_library.mid(0, 1));
    _search.reset();
    emit libraryChanged();
    showCaptionChips();
    // A player closing stores its captions before the library is loaded again.
    loadCaptionLanguages();
    // A new library under an active query gets the query again, so a deleted entry never stays
    // listed and a new one shows when it matches.
    applyQuery();
}

// An unchanged query emits no signal but is still applied again.
void CinemaTabState::performFuzzySearch(const QString& query) {
    if (query != _searchQuery) {
        _searchQuery = query;
        emit searchQueryChanged();
    }
    applyQuery();
}

void CinemaTabState::applyQuery() {
    // Raised before the query is looked at, so clearing the search also voids the searches still
    // running.
    const quint64 generation = ++_searchGeneration;
    if (_searchQuery.isEmpty()) {
        showRows(_library, generation);
        _said.setLines({}, QString());
        return;
    }
    searchInBackground(generation);
    // Runs beside the title search and neither waits for the other. Until the new lines arrive the
    // previous ones stay listed; lines of an older generation are dropped.
    QCoro::connect(findSaidLines(_searchQuery, _library), this,
                   [this, generation](QList<SaidLine> lines) {
                       if (generation == _searchGeneration)
                           _said.setLines(std::move(lines), _searchQuery);
                   });
}

void CinemaTabState::loadCaptionLanguages() {
    QCoro::connect(
        readCaptionLanguages(), this,
        [this](const QHash<QString, QStringList>& languages) { applyCaptionLanguages(languages); });
}

// Turns names into codes, each listed once in the order of its first appearance. Three codes are
// returned as they are; five become the first three and "+2".
QStringList CinemaTabState::chipsFor(const QStringList& languageNames) {
    QStringList codes;
    for (const QString& name : languageNames) {
        // A subtitle file that names no language has no chip.
        const QString code = name.isEmpty() ? QString() : CaptionSetKey::languageCode(name);
        if (!code.isEmpty() && !codes.contains(code))
            codes.append(code);
    }
    if (codes.size() <= chipsShown)
        return codes;
    return codes.mid(0, chipsShown) << QStringLiteral("+%1").arg(codes.size() - chipsShown);
}

void CinemaTabState::applyCaptionLanguages(const QHash<QString, QStringList>& languages) {
    // Compared before the assignment below, which would make both sides equal. The rows depend on
    // the languages only while the captions filter is on.
    const bool filterChanges = _captionsOnly && languages != _captionLanguages;
    _captionLanguages = languages;
    showCaptionChips();
    if (filterChanges)
        applyQuery();
}

QCoro::Task<void> CinemaTabState::showCaptionChips() {
    // The page can be destroyed during the wait, so this pointer is tested before any member is
    // read again.
    QPointer<CinemaTabState> self(this);
    const quint64 generation = ++_chipsGeneration;
    // The task works on its own copies, because the members may be replaced while it runs.
    auto working = Background::run([library = _library, languages = _captionLanguages] {
        return captionChipsOf(library, languages);
    });
    const QVariantMap chips = co_await working;
    // Chips equal to those shown end here too, so views are not told of a change that is none.
    if (!self || generation != _chipsGeneration || chips == _captionChips)
        co_return;
    _captionChips = chips;
    emit captionChipsChanged();
}

void CinemaTabState::setCaptionsOnly(bool only) {
    if (only == _captionsOnly)
        return;
    _captionsOnly = only;
    emit captionsOnlyChanged();
    // Also starts a new generation, so rows still being planned under the previous filter setting
    // are not shown.
    applyQuery();
}

QString CinemaTabState::highlighted(const QString& lineText, const QString& query,
                                    const QString& colour) {
    return CaptionSearchText::highlighted(lineText, query, colour);
}

void CinemaTabState::playSaidLine(int row) {
    if (row < 0 || row >= _said.lines().size())
        return;
    const SaidLine& line = _said.lines().at(row);
    // A hit comes either from a subtitle file or track of the media or from stored captions. The
    // language is passed on only for stored captions, so one source is asked for.
    const bool fromMediaSubtitles = !line.hit.subtitleFile.isEmpty() || line.hit.subtitleTrack >= 0;
    // Starts 1000 ms early but not before the beginning: a line at 5400 ms starts at 4400, one at
    // 400 ms starts at 0.
    _playVideo(line.entry, std::max<qint64>(0, line.hit.startMs - 1000),
               fromMediaSubtitles ? QString() : line.hit.languageNameEn, line.hit.subtitleFile,
               line.hit.subtitleTrack);
}

QCoro::Task<void> CinemaTabState::searchInBackground(quint64 generation) {
    QPointer<CinemaTabState> self(this);
    const quint64 libraryRevision = _libraryRevision;
    auto matching =
        Background::run([search = _search, library = _library, query = _searchQuery]() mutable {
            // Built on the pool from the copied library when there is no index yet, and returned
            // with the matches so the page can keep it for the next query.
            if (!search)
                search = std::make_shared<const TitleSearch>(std::move(library));
            return std::pair{search, search->search(query)};
        });
    auto [search, found] = co_await matching;
    // The index built for the library still shown is kept even when typing went on meanwhile:
    // otherwise every keystroke after a large library loads would build it again.
    if (self && !_search && libraryRevision == _libraryRevision)
        _search = search;
    if (!self || generation != _searchGeneration) {
        // Let go on the pool: freeing an index of 100,000 titles here stalled the window.
        Background::run([search = std::move(search), found = std::move(found)] {});
        co_return;
    }
    co_await showRows(std::move(found), generation);
}

QCoro::Task<void> CinemaTabState::showRows(QList<HistoryRecord> rows, quint64 generation) {
    QPointer<CinemaTabState> self(this);
    // "With captions" is applied on the pool with the planning: it walks the whole list.
    const std::optional<QHash<QString, QStringList>> onlyWith =
        _captionsOnly ? std::optional(_captionLanguages) : std::nullopt;
    // A plan fits only the rows it was made from. When the model changed during the planning,
    // apply refuses and the loop plans again from the current rows; a newer generation or a
    // destroyed page ends it.
    for (;;) {
        // Read together with the rows copied below and before the wait, so that apply can tell
        // whether they are still the model's rows.
        const quint64 revision = _shown.revision();
        auto planning = Background::run([shown = _shown.rows(), rows, onlyWith] {
            QList<HistoryRecord> wanted = onlyWith ? withCaptions(rows, *onlyWith) : rows;
            RowPlan plan = RowPlan::between(shown, wanted);
            return std::pair{std::move(wanted), std::move(plan)};
        });
        const auto [wanted, plan] = co_await planning;
        // The order of the tests matters: apply runs only when the page still exists and this
        // generation is the latest.
        if (!self || generation != _searchGeneration || _shown.apply(plan, wanted, revision))
            co_return;
    }
}

// The row counts in the filtered list on screen, not in the library; a row out of range is
// ignored.
void CinemaTabState::playVideo(int shownRow) {
    if (shownRow >= 0 && shownRow < _shown.rows().size())
        _playVideo(_shown.rows()[shownRow]);
}

void CinemaTabState::playContinueWatching() {
    if (!_library.isEmpty())
        _playVideo(_library.first());
}

// After the co_await it uses only parameters and locals, so it needs no check that the page still
// exists; reading a member there would need one. The callers drop the task, so failures are
// reported here.
QCoro::Task<void> CinemaTabState::_playVideo(HistoryRecord entry,
                                             std::optional<qint64> startPosition,
                                             QString captionLanguage, QString subtitleFile,
                                             int subtitleTrack) {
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
            // An entry with only a path gets one made from it: "/films/a.mp4" becomes
            // "local/films/a.mp4".
            contentUrl = QStringLiteral("local") + path;
        }

        QString videoId = text(entry, "videoId");
        if (videoId.isEmpty()) {
            // This id serves only the log and the lookup below; it is not written to the entry or
            // handed to the player.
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
        // The watch time is multiplied by 1000 to get milliseconds: 90 becomes 90000. A given
        // start position of 0 counts as given, so a line at the very beginning does not fall back
        // to the watch time.
        PlayerLaunch::push(
            text(entry, "title"), path, contentUrl,
            contentId.isValid() ? std::optional(contentId.toString()) : std::nullopt,
            startPosition.value_or(entry.value(QStringLiteral("watch_time")).toLongLong() * 1000),
            captionLanguage, subtitleFile, subtitleTrack);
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
    // Only queues the request with VideoBloc; the row leaves the lists when a library without it
    // comes back through onVideoStateChanged.
    VideoBloc::instance().add(DeleteVideo{path});
    SnackBarHelper::instance().showCustomSnackBar(QStringLiteral("delete"),
                                                  QStringLiteral("Deleted"));
}

void CinemaTabState::handleFocusChange(bool hasFocus) {
    Log::line(hasFocus ? QStringLiteral("Search bar gained focus")
                       : QStringLiteral("Search bar lost focus"));
}

void CinemaTabState::showScrollbar() {
    // Scroll movements come in quick succession, so the signal is sent only when the thumb goes
    // from hidden to shown.
    if (!_scrollbarVisible) {
        _scrollbarVisible = true;
        emit scrollbarVisibleChanged();
    }
    // Starting a running timer begins its period anew, so hiding is counted from the last
    // movement.
    _hideTimer.start(Timing::current().scrollbarHide);
}
