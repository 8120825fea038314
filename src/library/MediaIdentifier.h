#pragma once

#include <QString>

// The identifiers under which a media's captions are kept in the preferences store. Only these
// shapes may name preference keys to remove: a row holding "key" or "app" must not take the
// account or a setting with it.
namespace MediaIdentifier {

// Eleven of A-Z, a-z, 0-9, "_" and "-".
bool isYouTubeId(const QString& text);
// A SHA-256 digest as 64 hexadecimal digits.
bool isFileHash(const QString& text);

} // namespace MediaIdentifier
