/*
 * One mutex covers both queueing and clearing, so clear() waits out a notify() in progress, and
 * later ones find a null target and do nothing.
 */
#include "QueuedNotifier.h"

#include <QMetaObject>

QueuedNotifier::QueuedNotifier(QObject* target, std::function<void()> call)
    : _target(target), _call(std::move(call)) {}

void QueuedNotifier::notify() {
    const std::lock_guard lock(_mutex);
    if (_target)
        QMetaObject::invokeMethod(_target, _call, Qt::QueuedConnection);
}

void QueuedNotifier::clear() {
    const std::lock_guard lock(_mutex);
    _target = nullptr;
}

void QueuedNotifier::forward(void* notifier) {
    static_cast<QueuedNotifier*>(notifier)->notify();
}
