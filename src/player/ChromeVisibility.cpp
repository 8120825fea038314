#include "ChromeVisibility.h"

#include "Log.h"
#include "Timing.h"

ChromeVisibility::ChromeVisibility(QObject* parent) : QObject(parent) {
    _fade.setDuration(Timing::current().chromeFade);
    _fade.setStartValue(1.0);
    _fade.setEndValue(0.0);
    connect(&_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _opacity = value.toDouble();
        emit opacityChanged();
    });
    _hideTimer.setSingleShot(true);
    connect(&_hideTimer, &QTimer::timeout, this, [this] {
        if (!_ended)
            hide();
    });
}

void ChromeVisibility::fade(QAbstractAnimation::Direction direction) {
    if (_fade.state() == QAbstractAnimation::Running) {
        _fade.setDirection(direction);
        return;
    }
    const double target = direction == QAbstractAnimation::Forward ? 0.0 : 1.0;
    if (_opacity == target)
        return;
    _fade.setDirection(direction);
    _fade.start();
}

void ChromeVisibility::hide() {
    fade(QAbstractAnimation::Forward);
    _visible = false;
    emit visibleChanged();
}

void ChromeVisibility::show() {
    fade(QAbstractAnimation::Backward);
    _visible = true;
    emit visibleChanged();
    startHideTimer();
}

void ChromeVisibility::startHideTimer() {
    Log::line(QStringLiteral("Hide timer started"));
    _hideTimer.start(Timing::current().chromeHide);
}

void ChromeVisibility::cancelHideTimer() {
    Log::line(QStringLiteral("Hide timer canceled"));
    _hideTimer.stop();
}

void ChromeVisibility::end() {
    _ended = true;
    _fade.stop();
    _hideTimer.stop();
}
