#pragma once

#include <QByteArray>
#include <QString>

// The text of a subtitle file whose encoding is not declared: a byte order mark decides, else
// UTF-8 when the bytes are valid UTF-8, else the Western single-byte encoding most old subtitle
// files were written in. The last is a guess, and says so.
namespace SubtitleTextDecoding {

struct DecodedText {
    QString text;
    // "UTF-8", "UTF-16LE", "UTF-16BE", or the assumed "windows-1252" ("ISO-8859-1" where the
    // platform has no Windows-1252 decoder).
    QString encoding;
    // True when no byte order mark named the encoding and the bytes were not valid UTF-8.
    bool assumed = false;
};

DecodedText decode(const QByteArray& bytes);

} // namespace SubtitleTextDecoding
