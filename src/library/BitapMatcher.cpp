#include "BitapMatcher.h"

#include <algorithm>

namespace {

// Farthest start a match can have and still score within the threshold.
constexpr int maxStart = 40;

} // namespace

BitapMatcher::BitapMatcher(const QString& query)
    : _query(query), _length(int(query.size())), _maxErrors(_length * 2 / 5) {
    Q_ASSERT(_length > 0 && _length <= maxQueryLength);
    for (int i = 0; i < _length; ++i) {
        const char16_t character = query[_length - 1 - i].unicode();
        const std::uint64_t bit = std::uint64_t(1) << i;
        if (character < 128)
            _asciiMasks[character] |= bit;
        else
            _otherMasks[character] |= bit;
    }
}

std::uint64_t BitapMatcher::maskOf(QChar character) const {
    const char16_t code = character.unicode();
    return code < 128 ? _asciiMasks[code] : _otherMasks.value(code);
}

std::optional<double> BitapMatcher::score(const QString& title) const {
    if (title == _query)
        return 0.0;
    // A match starting after maxStart is out of reach, and one starting there spans at most
    // length + maxErrors characters: the rest of the title is never read.
    const int scanned = std::min(int(title.size()), maxStart + _length + _maxErrors);
    const std::uint64_t found = std::uint64_t(1) << (_length - 1);
    const QChar* text = title.constData();

    // Scores compared as whole numbers: errors * 100 + start * length, against 40 * length.
    const int limit = maxStart * _length;
    int best = limit + 1;
    if (_maxErrors == 0) {
        // Exact matching only (queries of one or two characters): one state.
        std::uint64_t state = 0;
        for (int j = scanned - 1; j >= 0; --j) {
            state = ((state << 1) | 1) & maskOf(text[j]);
            if (state & found)
                best = j * _length;
        }
    } else {
        // states[e]: the reversed query's prefixes that end here with at most e errors.
        std::array<std::uint64_t, maxErrorCount + 1> states;
        for (int e = 0; e <= _maxErrors; ++e)
            states[e] = (std::uint64_t(1) << e) - 1;
        for (int j = scanned - 1; j >= 0; --j) {
            const std::uint64_t mask = maskOf(text[j]);
            std::uint64_t previousOld = states[0];
            states[0] = ((states[0] << 1) | 1) & mask;
            std::uint64_t previousNew = states[0];
            int errors = (states[0] & found) ? 0 : -1;
            for (int e = 1; e <= _maxErrors; ++e) {
                const std::uint64_t old = states[e];
                states[e] = (((old << 1) | 1) & mask) | ((previousOld << 1) | 1) | previousOld |
                            ((previousNew << 1) | 1);
                previousOld = old;
                previousNew = states[e];
                if (errors < 0 && (states[e] & found))
                    errors = e;
            }
            if (errors >= 0)
                best = std::min(best, errors * 100 + j * _length);
        }
    }
    if (best > limit)
        return std::nullopt;
    if (best == 0)
        return 0.001;
    return double(best) / (100.0 * _length);
}
