#include "MediaIdentifier.h"

#include <algorithm>

namespace {

bool isAsciiAlphanumeric(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

bool isHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

} // namespace

namespace MediaIdentifier {

bool isYouTubeId(const QString& text) {
    return text.size() == 11 && std::all_of(text.begin(), text.end(), [](QChar c) {
               return isAsciiAlphanumeric(c) || c == QLatin1Char('_') || c == QLatin1Char('-');
           });
}

bool isFileHash(const QString& text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), isHexDigit);
}

} // namespace MediaIdentifier
