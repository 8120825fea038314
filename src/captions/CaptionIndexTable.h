#pragma once

#include "CaptionCue.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class PreferencesMirror;
class SqliteConnection;

// One line the index found.
struct CaptionHit {
    QString media;
    QString languageNameEn;
    qint64 startMs = 0;
    QString text;
    // The subtitle file the line comes from; "" for captions made by the service.
    QString subtitleFile = {};
    // The stream index of the media's own subtitle track the line comes from; -1 for none.
    int subtitleTrack = -1;

    bool operator==(const CaptionHit&) const = default;
};

// The statements on the caption index tables of preferences.db (caption_sets, caption_lines,
// caption_index_pending), run on the caller's connection and inside the caller's transaction
// where they write. Every failure is thrown as SqliteError.
namespace CaptionIndexTable {

// The set stored under `key` now holds `value`: its lines replace the set's earlier ones. A key
// that names no caption set, or a value that is not a list of cues, leaves no lines.
void put(SqliteConnection& connection, const QString& key, const QVariant& value);
void remove(SqliteConnection& connection, const QString& key);
// put and remove as the preferences file's mirror, and mergeSegments as its upkeep.
std::shared_ptr<PreferencesMirror> mirror();
// Merges a bounded amount of the index's segments, in a transaction of its own. Writes never
// merge (automerge is off): a store then costs its own lines only, and the merging it leaves is
// done here, behind it.
void mergeSegments(SqliteConnection& connection);

// A subtitle file kept with an entry: its lines are a set of their own under the file's key,
// with the media "file:<media file name>" and the language's English name ("" when the file
// names none).
QString subtitleFileKey(const QString& subtitlePath);
QString subtitleFileMedia(const QString& mediaPath);
void putSubtitleFile(SqliteConnection& connection, const QString& subtitlePath,
                     const QString& mediaPath, const QString& languageNameEn,
                     const QList<CaptionCue>& cues);
// The subtitle files the index holds lines of.
QStringList indexedSubtitleFiles(SqliteConnection& connection);

// The text subtitle tracks inside a media file: each is a set of its own under
// "subtitle_track:<media path>#<stream index>", with the media and language as for files.
struct SubtitleTrackCues {
    int streamIndex = -1;
    QString languageNameEn;
    QList<CaptionCue> cues;
};
// The tracks of the media at `mediaPath` are now `tracks` (none when it has none), and the media
// counts as read.
void putSubtitleTracks(SqliteConnection& connection, const QString& mediaPath,
                       const QList<SubtitleTrackCues>& tracks);
// Drops the media's track sets, and it no longer counts as read.
void dropSubtitleTracks(SqliteConnection& connection, const QString& mediaPath);
// The media files whose tracks are in the index (or were read and have none).
QStringList mediaWithTracksRead(SqliteConnection& connection);

struct CatchUp {
    qint64 keysDone = 0;
    qint64 keysLeft = 0;
};
// Takes in waiting keys, as many as make about `cueBudget` lines, in one transaction.
CatchUp takeInPending(SqliteConnection& connection, qint64 cueBudget);
qint64 pendingCount(SqliteConnection& connection);

// Lines matching the FTS5 query `match` (CaptionSearchText::matchQuery), in index order, at most
// `limit`; only those of `medias` when it is not empty.
QList<CaptionHit> search(SqliteConnection& connection, const QString& match, int limit,
                         const QStringList& medias = {});

// The English names of the languages stored for each media.
QHash<QString, QStringList> languagesByMedia(SqliteConnection& connection);

} // namespace CaptionIndexTable
