#pragma once

#include "Background.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

// A thread of its own that runs posted jobs one at a time, in the order they were posted.
class DatabaseThread {
public:
    DatabaseThread();
    ~DatabaseThread();
    DatabaseThread(const DatabaseThread&) = delete;
    DatabaseThread& operator=(const DatabaseThread&) = delete;

    template <typename Work> QFuture<Background::ResultOf<Work>> run(Work work) {
        return Background::post(std::move(work), [this](auto job) {
            QMetaObject::invokeMethod(_context, std::move(job), Qt::QueuedConnection);
        });
    }

    // Lets the jobs posted so far run, then ends the thread.
    void stop();

private:
    QThread _thread;
    QObject* _context;
};
