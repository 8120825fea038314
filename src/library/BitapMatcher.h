#pragma once

#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// Approximate matching of one lowercased query of at most 32 characters against lowercased
// titles. A title equal to the query scores 0; otherwise the best match scores its errors per
// query character plus its start position per hundred, counted only up to 0.4.
class BitapMatcher {
public:
    static constexpr int maxQueryLength = 32;
    // Errors allowed: two in five query characters.
    static constexpr int maxErrorCount = maxQueryLength * 2 / 5;

    // `query` must be lowercased, not empty and at most maxQueryLength characters.
    explicit BitapMatcher(const QString& query);

    // The title's score from 0 (perfect) to threshold, or nothing when it does not match.
    std::optional<double> score(const QString& title) const;

private:
    std::uint64_t maskOf(QChar character) const;

    QString _query;
    int _length;
    int _maxErrors;
    // Bit i is set where the reversed query holds the character; titles are scanned backwards so
    // that a match reports where it starts.
    std::array<std::uint64_t, 128> _asciiMasks{};
    QHash<char16_t, std::uint64_t> _otherMasks;
};
