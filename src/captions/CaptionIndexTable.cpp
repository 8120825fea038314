/*
 * Writes and queries the caption index. Service captions, subtitle files and embedded tracks are
 * all reduced to a list of Line and stored by storeSet, which falls back to dropSet when no line
 * is left. A set is a row of caption_sets, and its lines are the FTS5 rows of caption_lines in a
 * rowid range computed from the set's id, so no separate column links them. Only mergeSegments and
 * takeInPending open a transaction; the other writers rely on the caller's. search goes back from
 * rowid to set, and from the set's key to the source of the line.
 */
#include "CaptionIndexTable.h"

#include "CaptionSearchText.h"
#include "CaptionSetKey.h"
#include "PreferencesMirror.h"
#include "SqliteConnection.h"
#include "SqliteTransaction.h"
#include "SubtitleTimestamp.h"

#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <optional>

namespace {

const QString subtitleFilePrefix = QStringLiteral("subtitle_file:");
const QString subtitleTrackPrefix = QStringLiteral("subtitle_track:");

// A set's lines have the rowids set id * setSpan + cue number.
constexpr int setShift = 24;
constexpr qint64 setSpan = qint64(1) << setShift;

struct Line {
    qint64 startMs;
    QString text;
};

// Reads a stored value as lines. Anything but a string holding a JSON array gives an empty list,
// which storeSet takes as a set to drop.
QList<Line> linesOf(const QVariant& value) {
    QList<Line> lines;
    if (value.typeId() != QMetaType::QString)
        return lines;
    const QJsonDocument document = QJsonDocument::fromJson(value.toString().toUtf8());
    if (!document.isArray())
        return lines;
    const QJsonArray cues = document.array();
    lines.reserve(cues.size());
    for (const QJsonValue& cue : cues) {
        const QJsonObject object = cue.toObject();
        const QString text = object.value(QLatin1String("text")).toString();
        const std::optional<qint64> start =
            SubtitleTimestamp::parse(object.value(QLatin1String("start_time")).toString());
        // Skipped cues take no number: a line's number is its place among the kept lines, not in
        // the JSON.
        if (!start || text.trimmed().isEmpty())
            continue;
        lines.append(Line{*start, text});
        // One more line would get the first rowid of the next set.
        if (lines.size() == setSpan)
            break;
    }
    return lines;
}

// The same filter and cap for cues already parsed; here a negative start marks the cue to skip.
QList<Line> linesOf(const QList<CaptionCue>& cues) {
    QList<Line> lines;
    for (const CaptionCue& cue : cues) {
        if (cue.startMs < 0 || cue.text.trimmed().isEmpty())
            continue;
        lines.append(Line{cue.startMs, cue.text});
        if (lines.size() == setSpan)
            break;
    }
    return lines;
}

// What follows `prefix` in the set keys that start with it.
QStringList keysAfter(SqliteConnection& connection, const QString& prefix) {
    QStringList rests;
    auto statement = connection.prepare(
        QStringLiteral("SELECT substr(key, ?) FROM caption_sets WHERE key >= ? AND key < ?"));
    // Keys from the prefix up to the prefix with its last character raised: an index range.
    QString after = prefix;
    // For "subtitle_file:" the upper bound is "subtitle_file;", as ';' follows ':'. Each key with
    // the prefix sorts between the two.
    after.back() = QChar(after.back().unicode() + 1);
    // substr counts from 1: the 14 characters of "subtitle_file:" make the rest start at 15.
    statement.bind({prefix.size() + 1, prefix, after});
    while (statement.step())
        rests.append(statement.column(0).toString());
    return rests;
}

// The player's source of a set's lines: a subtitle file's path or a track's stream index.
void setSource(CaptionHit& hit, const QString& key) {
    // A key with neither prefix leaves the defaults, which mean captions made by the service.
    if (key.startsWith(subtitleFilePrefix)) {
        hit.subtitleFile = key.mid(subtitleFilePrefix.size());
    } else if (key.startsWith(subtitleTrackPrefix)) {
        bool number = false;
        // The last '#' is the separator, since the path may hold one too:
        // "subtitle_track:/v/a#1.mkv#2" gives 2. A rest that is no number gives -1.
        const int index = key.section(QLatin1Char('#'), -1).toInt(&number);
        hit.subtitleTrack = number ? index : -1;
    }
}

std::optional<qint64> setId(SqliteConnection& connection, const QString& key) {
    auto finding = connection.prepare(QStringLiteral("SELECT id FROM caption_sets WHERE key = ?"));
    finding.bind({key});
    return finding.step() ? std::optional(finding.column(0).toLongLong()) : std::nullopt;
}

// Removes the lines and then the row that holds their id. A key without a set is no error and
// costs one lookup, so callers need not check first.
void dropSet(SqliteConnection& connection, const QString& key) {
    const std::optional<qint64> found = setId(connection, key);
    if (!found)
        return;
    const qint64 id = *found;
    auto lines =
        connection.prepare(QStringLiteral("DELETE FROM caption_lines WHERE rowid BETWEEN ? AND ?"));
    lines.bind({id * setSpan, id * setSpan + setSpan - 1});
    lines.run();
    auto set = connection.prepare(QStringLiteral("DELETE FROM caption_sets WHERE id = ?"));
    set.bind({id});
    set.run();
}

// The set under `key` now has `lines`. A set stored again keeps its id and only the lines that
// differ are written: captions polled while they are made come back with the earlier cues
// unchanged, and writing an FTS5 row costs as much as the rest of the store.
void storeSet(SqliteConnection& connection, const QString& key, const QString& media,
              const QString& languageNameEn, const QList<Line>& lines) {
    // A set without lines is not kept; its row would still list a language in languagesByMedia.
    if (lines.isEmpty()) {
        dropSet(connection, key);
        return;
    }
    QList<Line> old;
    std::optional<qint64> id = setId(connection, key);
    const bool existed = id.has_value();
    if (existed) {
        auto reading = connection.prepare(QStringLiteral(
            "SELECT start_ms, text FROM caption_lines WHERE rowid BETWEEN ? AND ? ORDER BY rowid"));
        // Lines are numbered from 0 without gaps, so in rowid order old.at(i) is the row first +
        // i, which the comparison below relies on.
        reading.bind({*id * setSpan, *id * setSpan + setSpan - 1});
        while (reading.step())
            old.append(Line{reading.column(0).toLongLong(), reading.column(1).toString()});
    } else {
        auto set = connection.prepare(QStringLiteral(
            "INSERT INTO caption_sets (key, media, language, cues) VALUES (?, ?, ?, ?)"));
        set.bind({key, media, languageNameEn, lines.size()});
        set.run();
        // Has to be read before the lines are inserted, since those inserts change the last rowid.
        id = connection.lastInsertRowId();
    }
    const qint64 first = *id * setSpan;
    auto dropping = connection.prepare(QStringLiteral("DELETE FROM caption_lines WHERE rowid = ?"));
    auto inserting = connection.prepare(QStringLiteral(
        "INSERT INTO caption_lines (rowid, search, text, start_ms) VALUES (?, ?, ?, ?)"));
    // Runs to the longer of the two lists. With old lines A B C and new lines A X, A is kept, B is
    // deleted and X inserted under its rowid, and C is deleted. A set that grows from 100 to 103
    // unchanged lines costs three inserts.
    for (qsizetype i = 0; i < std::max(lines.size(), old.size()); ++i) {
        const bool kept = i < lines.size() && i < old.size() &&
                          lines.at(i).startMs == old.at(i).startMs &&
                          lines.at(i).text == old.at(i).text;
        if (kept)
            continue;
        // Deleted first, because the new line takes the same rowid.
        if (i < old.size()) {
            dropping.bind({first + i});
            dropping.run();
        }
        if (i < lines.size()) {
            // Two forms of the text: the one prepared for matching, and the original, which search
            // returns and the next store compares with.
            inserting.bind({first + i, CaptionSearchText::forIndex(lines.at(i).text),
                            lines.at(i).text, lines.at(i).startMs});
            inserting.run();
        }
    }
    // Last, so that a failure here finds the lines already written and rolls them back.
    if (existed) {
        auto counting =
            connection.prepare(QStringLiteral("UPDATE caption_sets SET media = ?, language = ?, "
                                              "cues = ? WHERE id = ?"));
        counting.bind({media, languageNameEn, lines.size(), *id});
        counting.run();
    }
}

// Keeps no state: it passes on the connection it is given, so the index statements run on the
// connection of the write they follow.
class CaptionIndexMirror : public PreferencesMirror {
public:
    void put(SqliteConnection& connection, const QString& key, const QVariant& value) override {
        CaptionIndexTable::put(connection, key, value);
    }
    void remove(SqliteConnection& connection, const QString& key) override {
        CaptionIndexTable::remove(connection, key);
    }
    void tidy(SqliteConnection& connection) override {
        CaptionIndexTable::mergeSegments(connection);
    }
};

} // namespace

namespace CaptionIndexTable {

std::shared_ptr<PreferencesMirror> mirror() {
    return std::make_shared<CaptionIndexMirror>();
}

void put(SqliteConnection& connection, const QString& key, const QVariant& value) {
    const std::optional<CaptionSetKey> setKey = CaptionSetKey::parse(key);
    // A key that is not a caption set's may still have a set from before, so it is dropped instead
    // of ignored.
    if (!setKey) {
        dropSet(connection, key);
        return;
    }
    storeSet(connection, key, setKey->media, setKey->languageNameEn, linesOf(value));
}

void remove(SqliteConnection& connection, const QString& key) {
    dropSet(connection, key);
}

void mergeSegments(SqliteConnection& connection) {
    // About 800 kB of merged pages at most, so a write queued behind waits a few milliseconds;
    // segments are merged once four lie on one level (FTS5's usermerge).
    SqliteTransaction transaction(connection);
    // An FTS5 command, not a row: the column named after the table takes it, and 200 is the bound
    // in pages.
    connection.execute("INSERT INTO caption_lines (caption_lines, rank) VALUES ('merge', 200)");
    transaction.commit();
}

QString subtitleFileKey(const QString& subtitlePath) {
    return subtitleFilePrefix + subtitlePath;
}

QString subtitleFileMedia(const QString& mediaPath) {
    // The folder is left out: "/v/a/talk.mp4" gives "file:talk.mp4", the same as a talk.mp4 in
    // another folder. The full subtitle path is in the set's key.
    return QStringLiteral("file:") + QFileInfo(mediaPath).fileName();
}

void putSubtitleFile(SqliteConnection& connection, const QString& subtitlePath,
                     const QString& mediaPath, const QString& languageNameEn,
                     const QList<CaptionCue>& cues) {
    storeSet(connection, subtitleFileKey(subtitlePath), subtitleFileMedia(mediaPath),
             languageNameEn, linesOf(cues));
}

QStringList indexedSubtitleFiles(SqliteConnection& connection) {
    return keysAfter(connection, subtitleFilePrefix);
}

void putSubtitleTracks(SqliteConnection& connection, const QString& mediaPath,
                       const QList<SubtitleTrackCues>& tracks) {
    // Clears the earlier tracks first, so a stream the media no longer has does not stay
    // searchable. This also removes the media's read mark, which is set again below.
    dropSubtitleTracks(connection, mediaPath);
    for (const SubtitleTrackCues& track : tracks)
        storeSet(connection,
                 subtitleTrackPrefix + mediaPath + QLatin1Char('#') +
                     QString::number(track.streamIndex),
                 subtitleFileMedia(mediaPath), track.languageNameEn, linesOf(track.cues));
    // Written even when there are no tracks; that tells a media read and found empty from one not
    // read yet.
    auto probed = connection.prepare(
        QStringLiteral("INSERT OR IGNORE INTO caption_probed_media (path) VALUES (?)"));
    probed.bind({mediaPath});
    probed.run();
}

void dropSubtitleTracks(SqliteConnection& connection, const QString& mediaPath) {
    const QString prefix = subtitleTrackPrefix + mediaPath + QLatin1Char('#');
    // keysAfter has collected the whole list before the first drop, so the select is not running
    // while its table changes.
    for (const QString& rest : keysAfter(connection, prefix))
        dropSet(connection, prefix + rest);
    auto probed =
        connection.prepare(QStringLiteral("DELETE FROM caption_probed_media WHERE path = ?"));
    probed.bind({mediaPath});
    probed.run();
}

QStringList mediaWithTracksRead(SqliteConnection& connection) {
    QStringList paths;
    auto statement = connection.prepare(QStringLiteral("SELECT path FROM caption_probed_media"));
    while (statement.step())
        paths.append(statement.column(0).toString());
    return paths;
}

qint64 pendingCount(SqliteConnection& connection) {
    auto count = connection.prepare(QStringLiteral("SELECT count(*) FROM caption_index_pending"));
    return count.step() ? count.column(0).toLongLong() : 0;
}

CatchUp takeInPending(SqliteConnection& connection, qint64 cueBudget) {
    SqliteTransaction transaction(connection);
    // A caption set's JSON is about 90 bytes a cue, which sizes the batch without parsing it.
    auto waiting = connection.prepare(
        QStringLiteral("SELECT p.key, e.kind, e.value FROM caption_index_pending p "
                       "LEFT JOIN preferences e ON e.key = p.key"));
    auto done =
        connection.prepare(QStringLiteral("DELETE FROM caption_index_pending WHERE key = ?"));
    CatchUp catchUp;
    qint64 spent = 0;
    QStringList keys;
    // The budget is tested before the step, so a positive budget takes at least one waiting key,
    // even one whose set is larger than the budget. Without that, catchUp's loop could stay on a
    // large set for good.
    while (spent < cueBudget && waiting.step()) {
        const QString key = waiting.column(0).toString();
        const QVariant value = waiting.column(2);
        // The left join gives null when the preference itself is gone, so its set goes too. A
        // value of a kind other than 0 is neither put nor removed, but its key still leaves the
        // waiting list.
        if (value.isNull())
            remove(connection, key);
        else if (waiting.column(1).toInt() == 0)
            put(connection, key, value.toString());
        // 9000 characters count as 101. The added 1 makes removed and very short values count too,
        // so a batch of them also ends.
        spent += 1 + value.toString().size() / 90;
        keys.append(key);
    }
    // Done after the reading loop, so that the waiting table is not changed under the select that
    // walks it.
    for (const QString& key : keys) {
        done.bind({key});
        done.run();
    }
    catchUp.keysDone = keys.size();
    // Counted after the deletes and inside the transaction, so it leaves out the keys just taken
    // in; catchUp stops when it reaches 0.
    catchUp.keysLeft = pendingCount(connection);
    transaction.commit();
    return catchUp;
}

QList<CaptionHit> search(SqliteConnection& connection, const QString& match, int limit,
                         const QStringList& medias) {
    QList<CaptionHit> hits;
    if (match.isEmpty())
        return hits;
    // The shift undoes id * setSpan + number: 50331653 >> 24 is 3. The 24 is setShift written out,
    // so both have to stay equal.
    const QString select = QStringLiteral(
        "SELECT s.media, s.language, l.start_ms, l.text, s.key FROM caption_lines l "
        "JOIN caption_sets s ON s.id = (l.rowid >> 24) WHERE caption_lines MATCH ? ");
    auto collect = [&](SqliteStatement& statement) {
        while (statement.step()) {
            CaptionHit hit{statement.column(0).toString(), statement.column(1).toString(),
                           statement.column(2).toLongLong(), statement.column(3).toString()};
            setSource(hit, statement.column(4).toString());
            hits.append(hit);
        }
    };
    if (medias.isEmpty()) {
        auto statement = connection.prepare(select + QStringLiteral("LIMIT ?"));
        statement.bind({match, limit});
        collect(statement);
        return hits;
    }
    // Some media: each of their sets is a rowid range, which the index walks on its own.
    auto sets = connection.prepare(QStringLiteral("SELECT id FROM caption_sets WHERE media = ?"));
    auto statement =
        connection.prepare(select + QStringLiteral("AND l.rowid BETWEEN ? AND ? LIMIT ?"));
    for (const QString& media : medias) {
        sets.bind({media});
        while (sets.step() && hits.size() < limit) {
            const qint64 id = sets.column(0).toLongLong();
            // Asks for the room that is left: with a limit of 50 and 30 hits so far, this set may
            // add 20. Once the limit is reached the loop condition stops further searches.
            statement.bind({match, id * setSpan, id * setSpan + setSpan - 1, limit - hits.size()});
            collect(statement);
        }
    }
    return hits;
}

QHash<QString, QStringList> languagesByMedia(SqliteConnection& connection) {
    QHash<QString, QStringList> languages;
    // One entry a set, sorted by language: a media with two English subtitle files lists English
    // twice, and a file that names no language adds "".
    auto statement = connection.prepare(
        QStringLiteral("SELECT media, language FROM caption_sets ORDER BY media, language"));
    while (statement.step())
        languages[statement.column(0).toString()].append(statement.column(1).toString());
    return languages;
}

} // namespace CaptionIndexTable
