#pragma once

#include <QString>
#include <optional>

// What the user chose for one library entry in the player, kept in the preferences store under
// "<file hash or video id>_player_choices", so it goes with the entry's other keys when the entry
// is deleted.
struct EntryChoices {
    // The engine's number of the audio track played.
    std::optional<int> audioTrack;
    // The subtitles shown: a subtitle source code ("track:2", "file:<path>"), "off", or "service"
    // for a language of the media service; absent when nothing was chosen yet.
    std::optional<QString> subtitle;
    // The source of the second subtitle line, "" for none.
    QString secondLine;
    qint64 subtitleDelayMs = 0;

    static QString key(const QString& identity);
    // Nothing remembered reads as the defaults; so does a value that cannot be read.
    static EntryChoices load(const QString& identity);
    // Written off the UI thread by the store.
    void save(const QString& identity) const;

    bool operator==(const EntryChoices&) const = default;
};
