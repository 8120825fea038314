#pragma once

#include <QString>
#include <stdexcept>

// A failure reported by the media engine (a file it cannot open or decode, an engine that does
// not start). Its text is the engine's description, without the "Exception: " of our own errors.
class PlaybackError : public std::runtime_error {
public:
    explicit PlaybackError(const QString& message) : std::runtime_error(message.toStdString()) {}
};
