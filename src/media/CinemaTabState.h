#pragma once

#include "HistoryRecord.h"
#include "SaidLineListModel.h"
#include "TitleSearch.h"
#include "VideoListModel.h"

#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <qcoro/qcorotask.h>

// The state of the cinema page: the library as VideoBloc last loaded it, the rows shown (the
// whole library or the result of the search query, which is applied again to every new library),
// the scrollbar thumb and the page's actions. Created with the page, which asks VideoBloc to load
// the library at that moment.
class CinemaTabState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(VideoListModel* shownVideos READ shownVideos CONSTANT)
    Q_PROPERTY(QString searchQuery READ searchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(bool hasVideos READ hasVideos NOTIFY libraryChanged)
    // The entry seen most recently as the one row of a model; no row when the library is empty.
    Q_PROPERTY(VideoListModel* continueWatching READ continueWatching CONSTANT)
    Q_PROPERTY(bool scrollbarVisible READ scrollbarVisible NOTIFY scrollbarVisibleChanged)
    // The caption lines of the library that match the search query ("Said in your videos").
    Q_PROPERTY(SaidLineListModel* saidLines READ saidLines CONSTANT)
    // For each entry path with stored captions or subtitle files, the chips of their languages:
    // at most three short codes, then "+N" for the others.
    Q_PROPERTY(QVariantMap captionChips READ captionChips NOTIFY captionChipsChanged)
    // Whether only the entries with stored captions are listed.
    Q_PROPERTY(bool captionsOnly READ captionsOnly WRITE setCaptionsOnly NOTIFY captionsOnlyChanged)

public:
    explicit CinemaTabState(QObject* parent = nullptr);

    VideoListModel* shownVideos() { return &_shown; }
    QString searchQuery() const { return _searchQuery; }
    bool hasVideos() const { return !_library.isEmpty(); }
    VideoListModel* continueWatching() { return &_continueWatching; }
    bool scrollbarVisible() const { return _scrollbarVisible; }
    SaidLineListModel* saidLines() { return &_said; }
    QVariantMap captionChips() const { return _captionChips; }
    bool captionsOnly() const { return _captionsOnly; }
    void setCaptionsOnly(bool only);
    // The chips of a set of English language names.
    static QStringList chipsFor(const QStringList& languageNames);

    // "mm:ss", or "hh:mm:ss" from one hour on.
    Q_INVOKABLE static QString formatDuration(int seconds);
    // "N/A" for an absent duration.
    Q_INVOKABLE static QString lengthText(const QVariant& duration);
    // Where an entry's image comes from: its thumbnail for a video that has one, else the content
    // host's `fallbackPath`; https sources over the network, anything else as a local file.
    Q_INVOKABLE QUrl thumbnailSource(const QVariant& isVideo, const QVariant& thumbnail,
                                     const QString& fallbackPath) const;

    // Shows the entries matching `query` (all of them for ""); the matching runs off the UI
    // thread and only the latest query's result is shown.
    Q_INVOKABLE void performFuzzySearch(const QString& query);
    Q_INVOKABLE void playVideo(int shownRow);
    // Opens the line's entry a second before the line, with the line's captions on.
    Q_INVOKABLE void playSaidLine(int row);
    // A found line as rich text, the words of `query` in bold and `colour`.
    Q_INVOKABLE static QString highlighted(const QString& lineText, const QString& query,
                                           const QString& colour);
    Q_INVOKABLE void playContinueWatching();
    // Asks VideoBloc to delete the entry and says "Deleted" at once.
    Q_INVOKABLE void deleteVideo(const QString& path);
    Q_INVOKABLE void handleFocusChange(bool hasFocus);
    // Called on every scroll movement: the thumb shows until the page has been still for the
    // hide period.
    Q_INVOKABLE void showScrollbar();

signals:
    void searchQueryChanged();
    void libraryChanged();
    void scrollbarVisibleChanged();
    void captionChipsChanged();
    void captionsOnlyChanged();

private:
    void onVideoStateChanged();
    void applyQuery();
    QCoro::Task<void> searchInBackground(quint64 generation);
    // Shows `rows` in the list, without those that have no stored captions while captionsOnly is
    // set: the row operations are planned away from the UI thread and replayed here, unless a
    // newer query or library came first.
    QCoro::Task<void> showRows(QList<HistoryRecord> rows, quint64 generation);
    void loadCaptionLanguages();
    void applyCaptionLanguages(const QHash<QString, QStringList>& languages);
    // Shows chips for the entries of the library as it is now.
    QCoro::Task<void> showCaptionChips();
    // At the entry's watch time unless `startPosition` (milliseconds) is given; with the stored
    // captions of `captionLanguage`, the kept `subtitleFile` or the file's `subtitleTrack` shown
    // when one is given.
    QCoro::Task<void> _playVideo(HistoryRecord entry, std::optional<qint64> startPosition = {},
                                 QString captionLanguage = {}, QString subtitleFile = {},
                                 int subtitleTrack = -1);

    // Read once: every row asks for it.
    const QString _contentBaseUrl;
    QList<HistoryRecord> _library;
    // Counts the libraries shown, so a search index is kept only for the one it was built from.
    quint64 _libraryRevision = 0;
    // Built from _library on the first search after it changed.
    std::shared_ptr<const TitleSearch> _search;
    quint64 _searchGeneration = 0;
    QString _searchQuery;
    VideoListModel _shown;
    VideoListModel _continueWatching;
    SaidLineListModel _said;
    QHash<QString, QStringList> _captionLanguages;
    quint64 _chipsGeneration = 0;
    QVariantMap _captionChips;
    bool _captionsOnly = false;
    bool _scrollbarVisible = false;
    QTimer _hideTimer;
};
