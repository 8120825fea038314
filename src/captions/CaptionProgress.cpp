/*
 * Moves one shown value from two sides: stepping timers add to _progress and show it, while the
 * ticker shows its tick count over the estimate, so the later write wins. A run from zero needs
 * reset() before start(), which clears the shown value but not _progress.
 */
#include "CaptionProgress.h"

#include "Timing.h"

#include <algorithm>

CaptionProgress::CaptionProgress(QObject* parent) : QObject(parent) {
    connect(&_progressTickTimer, &QTimer::timeout, this, &CaptionProgress::tickerTick);
}

void CaptionProgress::setValue(double value) {
    if (_progressNotifier == value)
        return;
    _progressNotifier = value;
    emit valueChanged();
}

void CaptionProgress::reset() {
    _progress = 0.0;
    setValue(0.0);
}

void CaptionProgress::start() {
    auto* timer = new QTimer(this);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, timer] { stepTick(timer); });
    _progressTimers.append(timer);
    timer->start(Timing::current().progressFastTick);
    setValue(0.0);
    _ticks = 0;
    _progressTickTimer.start(Timing::current().progressSlowTick);
}

void CaptionProgress::stepTick(QTimer* timer) {
    if (_progress < 1.0) {
        // It takes 600 steps: 599 give 0.998533, and the next would pass 1.0 but is clamped.
        _progress = std::clamp(_progress + step, 0.0, 1.0);
        setValue(_progress);
    }
    if (_progress >= 1.0) {
        timer->stop();
        // Taken off the list before ranOut, so a slot that calls end() does not delete it too;
        // deleteLater because its timeout is still being delivered.
        _progressTimers.removeOne(timer);
        timer->deleteLater();
        emit ranOut();
    }
}

void CaptionProgress::tickerTick() {
    // Tick 30 gives 0.25.
    const double elapsed = static_cast<double>(++_ticks) / estimatedSeconds;
    if (elapsed >= 1.0) {
        setValue(1.0);
        _progressTickTimer.stop();
        return;
    }
    setValue(elapsed);
}

void CaptionProgress::complete() {
    _progress = 1.0;
    setValue(1.0);
}

void CaptionProgress::stopTicker() {
    _progressTickTimer.stop();
}

void CaptionProgress::end() {
    for (QTimer* timer : std::as_const(_progressTimers))
        timer->stop();
    qDeleteAll(_progressTimers);
    _progressTimers.clear();
    _progressTickTimer.stop();
}
