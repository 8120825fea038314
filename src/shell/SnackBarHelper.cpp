#include "SnackBarHelper.h"

#include "Timing.h"

#include <QQmlEngine>

SnackBarHelper::SnackBarHelper(QObject* parent) : QObject(parent) {
    // A coarse timer may end a message up to 5 % early; each stays its full period.
    _timer.setTimerType(Qt::PreciseTimer);
    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, [this] {
        _showing = false;
        emit currentChanged();
        showNext();
    });
    _toastTimer.setTimerType(Qt::PreciseTimer);
    _toastTimer.setSingleShot(true);
    connect(&_toastTimer, &QTimer::timeout, this, [this] {
        _toastMessage.clear();
        emit toastChanged();
    });
}

SnackBarHelper& SnackBarHelper::instance() {
    static SnackBarHelper* helper = new SnackBarHelper(nullptr);
    return *helper;
}

SnackBarHelper* SnackBarHelper::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void SnackBarHelper::showCustomSnackBar(const QString& icon, const QString& message, int durationMs,
                                        const QColor& background) {
    _queue.push_back({icon, message, durationMs < 0 ? Timing::current().snackBar : durationMs,
                      background.isValid() ? background : QColor::fromRgba(0xDD000000)});
    if (!_showing)
        showNext();
}

void SnackBarHelper::showToast(const QString& message) {
    _toastMessage = message;
    _toastTimer.start(Timing::current().toast);
    emit toastChanged();
    emit shown(message);
}

void SnackBarHelper::showNext() {
    if (_queue.empty())
        return;
    _current = std::move(_queue.front());
    _queue.pop_front();
    _showing = true;
    _timer.start(_current.durationMs);
    emit currentChanged();
    emit shown(_current.message);
}
