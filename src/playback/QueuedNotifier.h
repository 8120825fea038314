#pragma once

#include <QObject>
#include <functional>
#include <mutex>

// Forwards calls made on any thread (libmpv's callbacks) to a QObject on its own thread. The
// target can be cleared while callbacks are still possible; after clear() returns, no new call is
// queued, and calls already queued are dropped by Qt when the target is destroyed.
class QueuedNotifier {
public:
    QueuedNotifier(QObject* target, std::function<void()> call);
    QueuedNotifier(const QueuedNotifier&) = delete;
    QueuedNotifier& operator=(const QueuedNotifier&) = delete;

    void notify();
    void clear();

    // The C callback shape libmpv takes, with this notifier as its context.
    static void forward(void* notifier);

private:
    std::mutex _mutex;
    QObject* _target;
    std::function<void()> _call;
};
