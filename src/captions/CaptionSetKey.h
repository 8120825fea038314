#pragma once

#include <QString>
#include <optional>

// The preferences key of one stored caption set, "<media>_<English language name>", read back:
// the media is a file's SHA-256 digest or a YouTube video id.
struct CaptionSetKey {
    QString media;
    QString languageNameEn;

    // Nothing for a key that names no caption set ("app_theme", "<media>_language").
    static std::optional<CaptionSetKey> parse(const QString& key);
    // The short code shown for a language name: "en" for "English", else the name's first two
    // letters.
    static QString languageCode(const QString& languageNameEn);
};
