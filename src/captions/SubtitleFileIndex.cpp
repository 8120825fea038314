/*
 * Brings the caption index up to date in passes that run one at a time. A pass takes the media
 * paths from the history, then handles subtitle files and embedded tracks in turn: it reads what
 * the index holds, compares that with the disk on a background thread and writes the difference
 * through the preferences store. Since each pass works from differences, a repeated or interrupted
 * one picks up only what is left. The two flags join requests made during a pass into one further
 * pass.
 */
#include "SubtitleFileIndex.h"

#include "AppError.h"
#include "Background.h"
#include "CaptionIndexTable.h"
#include "EntrySubtitleFiles.h"
#include "LanguageTag.h"
#include "Log.h"
#include "PreferencesFile.h"
#include "PreferencesStore.h"
#include "SqliteTransaction.h"
#include "SubtitleFileReader.h"
#include "SubtitleStreams.h"
#include "VideoHistoryDatabaseHelper.h"

#include <QFileInfo>
#include <QSet>
#include <functional>
#include <memory>
#include <qcoro/qcorofuture.h>

namespace {

struct ReadFile {
    QString path;
    QString mediaPath;
    QString languageNameEn;
    QList<CaptionCue> cues;
};

// Files to take in carry their parsed cues, while those to drop need only the path their index key
// is made from.
struct Difference {
    QList<ReadFile> added;
    QStringList gone;
};

// The entries' files against those indexed: the new ones read, the missing ones named.
Difference compare(const QStringList& mediaPaths, const QStringList& indexed) {
    Difference difference;
    QSet<QString> present;
    const QSet<QString> known(indexed.cbegin(), indexed.cend());
    for (const EntrySubtitleFiles::EntryFile& kept : EntrySubtitleFiles::listAll(mediaPaths)) {
        // Noted before the file is read, so presence depends on the listing alone and not on
        // whether the content can be parsed.
        present.insert(kept.file.path);
        // Indexed files are not opened again, so a pass over an unchanged folder parses nothing.
        if (known.contains(kept.file.path))
            continue;
        const SubtitleFileContent content = SubtitleFileReader::readFile(kept.file.path);
        if (!content.ok()) {
            Log::line(QStringLiteral("Subtitle file not indexed: ") + kept.file.path +
                      QStringLiteral(": ") + content.error);
            // Left out of the index, the file is still unknown at the next sync and is tried again
            // then.
            continue;
        }
        difference.added.append(ReadFile{kept.file.path, kept.mediaPath,
                                         LanguageTag::englishName(kept.file.languageTag),
                                         content.cues});
    }
    for (const QString& path : indexed)
        if (!present.contains(path))
            difference.gone.append(path);
    return difference;
}

// The library's media files against those whose tracks were read: the ones to read and the ones
// gone from the library (or from the disk).
struct TrackWork {
    QStringList toRead;
    QStringList gone;
};

TrackWork compareTracks(const QStringList& mediaPaths, const QStringList& read) {
    TrackWork work;
    QSet<QString> present;
    const QSet<QString> known(read.cbegin(), read.cend());
    for (const QString& path : mediaPaths) {
        // A path missing from the disk is not counted as present: if its tracks were read before,
        // it ends up in `gone`, and it will be read afresh should the file come back.
        if (!QFileInfo(path).isFile())
            continue;
        present.insert(path);
        if (!known.contains(path))
            work.toRead.append(path);
    }
    for (const QString& path : read)
        if (!present.contains(path))
            work.gone.append(path);
    return work;
}

// The media's text tracks; one that cannot be read is left out and logged, so the others still
// come in. Raises when the streams cannot be listed.
QList<CaptionIndexTable::SubtitleTrackCues> readTracks(const QString& mediaPath) {
    QList<CaptionIndexTable::SubtitleTrackCues> tracks;
    // The listing stands outside the try, so its failure reaches syncTracks and the media stays
    // unread, whereas a failure in one track costs just that track.
    for (const SubtitleStreams::Stream& stream : SubtitleStreams::textStreams(mediaPath)) {
        try {
            tracks.append({stream.index, LanguageTag::englishName(stream.languageTag),
                           SubtitleStreams::cuesOf(mediaPath, stream)});
        } catch (...) {
            Log::line(QStringLiteral("Subtitle track not indexed: ") + describeCurrentError());
        }
    }
    return tracks;
}

// A list the index holds, read on the preferences store's thread.
QCoro::Task<QStringList> readIndex(QStringList (*read)(SqliteConnection&)) {
    // Shared between this coroutine and the callback that fills it on the other thread. The await
    // below must finish before the list is read.
    auto list = std::make_shared<QStringList>();
    auto reading = PreferencesStore::instance().onFile(
        [list, read](PreferencesFile& file) { *list = read(file.connection()); });
    co_await reading;
    co_return *list;
}

// `write` on the preferences store's thread, in one transaction.
QFuture<void> writeIndex(std::function<void(SqliteConnection&)> write) {
    return PreferencesStore::instance().onFile([write = std::move(write)](PreferencesFile& file) {
        SqliteTransaction transaction(file.connection());
        write(file.connection());
        // Reached only when `write` returned normally; an exception leaves through the future to
        // whoever awaits it.
        transaction.commit();
    });
}

} // namespace

SubtitleFileIndex& SubtitleFileIndex::instance() {
    static SubtitleFileIndex* const index = new SubtitleFileIndex;
    return *index;
}

// Three calls during a pass set the same flag and lead to one further pass, not three.
void SubtitleFileIndex::sync() {
    if (_running) {
        _again = true;
        return;
    }
    run();
}

QCoro::Task<void> SubtitleFileIndex::run() {
    _running = true;
    do {
        // Cleared before the pass starts, so a call to sync() while it is suspended sets it again
        // and the loop repeats. Clearing it afterwards would lose that request.
        _again = false;
        bool changedNow = false;
        // Caught inside the loop, so a failed pass still honours a waiting request and `_running`
        // is reset at the end. Left set, it would turn later calls to sync() into mere notes.
        try {
            changedNow = co_await syncOnce();
        } catch (...) {
            Log::line(QStringLiteral("Could not index the subtitle files: ") +
                      describeCurrentError());
        }
        if (changedNow)
            emit changed();
    } while (_again);
    _running = false;
}

QCoro::Task<bool> SubtitleFileIndex::syncOnce() {
    PreferencesStore& store = PreferencesStore::instance();
    // Nothing is scheduled for later here; the index waits for the next call to sync().
    if (!store.isReady())
        co_return false;
    // Futures are awaited by name, never as temporaries of the co_await expression.
    QList<HistoryRecord> entries =
        co_await VideoHistoryDatabaseHelper::instance().getVideoHistory();
    // The rows are read, and let go, on the pool thread: a large library would stall the window.
    auto pathing = Background::run([entries = std::move(entries)] {
        QStringList paths;
        paths.reserve(entries.size());
        for (const HistoryRecord& entry : entries)
            paths.append(entry.path());
        return paths;
    });
    const QStringList mediaPaths = co_await pathing;
    const bool filesChanged = co_await syncFiles(mediaPaths);
    // Awaited into its own variable, not inside the `||` below, where a change in the files would
    // skip the tracks.
    const bool tracksChanged = co_await syncTracks(mediaPaths);
    co_return filesChanged || tracksChanged;
}

// The list is taken by value because the coroutine outlives the call expression and needs its own
// copy across suspensions.
QCoro::Task<bool> SubtitleFileIndex::syncFiles(QStringList mediaPaths) {
    const QStringList indexed = co_await readIndex(&CaptionIndexTable::indexedSubtitleFiles);
    auto comparing = Background::run(
        [mediaPaths = std::move(mediaPaths), indexed] { return compare(mediaPaths, indexed); });
    const Difference difference = co_await comparing;
    if (difference.added.isEmpty() && difference.gone.isEmpty())
        co_return false;
    // Removals and additions share one transaction, so readers of the index never meet half of a
    // difference.
    auto writing = writeIndex([difference](SqliteConnection& connection) {
        for (const QString& path : difference.gone)
            CaptionIndexTable::remove(connection, CaptionIndexTable::subtitleFileKey(path));
        for (const ReadFile& added : difference.added)
            CaptionIndexTable::putSubtitleFile(connection, added.path, added.mediaPath,
                                               added.languageNameEn, added.cues);
    });
    co_await writing;
    Log::line(QStringLiteral("Subtitle files indexed: %1 in, %2 out")
                  .arg(difference.added.size())
                  .arg(difference.gone.size()));
    co_return true;
}

QCoro::Task<bool> SubtitleFileIndex::syncTracks(QStringList mediaPaths) {
    const QStringList read = co_await readIndex(&CaptionIndexTable::mediaWithTracksRead);
    auto comparing = Background::run(
        [mediaPaths = std::move(mediaPaths), read] { return compareTracks(mediaPaths, read); });
    const TrackWork work = co_await comparing;
    bool changed = false;
    if (!work.gone.isEmpty()) {
        auto dropping = writeIndex([gone = work.gone](SqliteConnection& connection) {
            for (const QString& path : gone)
                CaptionIndexTable::dropSubtitleTracks(connection, path);
        });
        co_await dropping;
        // Counts as a change even if the dropped media had no tracks.
        changed = true;
    }
    // One media at a time, each committed with the record that it was read: a crash or a quit
    // costs at most the media being read.
    int tracksIn = 0;
    for (const QString& path : work.toRead) {
        QList<CaptionIndexTable::SubtitleTrackCues> tracks;
        try {
            auto reading = Background::run([path] { return readTracks(path); });
            tracks = co_await reading;
        } catch (...) {
            Log::line(QStringLiteral("Subtitle tracks not indexed: ") + describeCurrentError());
            // No record is written, so this media is tried again at the next sync while the loop
            // goes on with the others.
            continue;
        }
        // Written even when `tracks` is empty, so media without text tracks also counts as read
        // and is not opened at each sync.
        auto writing = writeIndex([path, tracks](SqliteConnection& connection) {
            CaptionIndexTable::putSubtitleTracks(connection, path, tracks);
        });
        // A failed write is not caught here and ends the pass; with ten media to read and a
        // failure at the fourth, the first three stay committed and the next sync starts from the
        // fourth.
        co_await writing;
        tracksIn += int(tracks.size());
        // Reading media that holds no text tracks adds no lines, so by itself it does not lead to
        // changed().
        changed = changed || !tracks.isEmpty();
    }
    if (!work.toRead.isEmpty() || !work.gone.isEmpty())
        Log::line(QStringLiteral("Subtitle tracks indexed: %1 media read, %2 tracks in, %3 media "
                                 "out")
                      .arg(work.toRead.size())
                      .arg(tracksIn)
                      .arg(work.gone.size()));
    co_return changed;
}
