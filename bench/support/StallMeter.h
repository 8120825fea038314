#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>

// The longest gap between two ticks of a 1 ms timer since construction: how long the event loop of
// the UI thread was kept from other work.
class StallMeter {
public:
    StallMeter() {
        _timer.setTimerType(Qt::PreciseTimer);
        _timer.setInterval(1);
        QObject::connect(&_timer, &QTimer::timeout, [this] {
            _longest = std::max(_longest, _clock.nsecsElapsed());
            _clock.restart();
        });
        _clock.start();
        _timer.start();
    }
    StallMeter(const StallMeter&) = delete;
    StallMeter& operator=(const StallMeter&) = delete;

    // Counts the gap still open, so a stall that lasts until the reading is not missed.
    double longestMs() const { return std::max(_longest, _clock.nsecsElapsed()) / 1e6; }

private:
    QTimer _timer;
    QElapsedTimer _clock;
    qint64 _longest = 0;
};
