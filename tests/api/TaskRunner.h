#pragma once

#include "core/AppError.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <optional>

// Runs a coroutine to its end on a nested event loop and keeps its value or the description of
// what it raised (QCoro::waitFor would wait forever on a task that throws).
template <typename T> struct Outcome {
    std::optional<T> value;
    bool raised = false;
    QString error; // describeError() text of what was raised
};

template <> struct Outcome<void> {
    bool raised = false;
    QString error;
};

template <typename T> Outcome<T> runTask(QCoro::Task<T> task) {
    Outcome<T> outcome;
    bool done = false;
    QEventLoop loop;
    auto body = [&]() -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>)
                co_await task;
            else
                outcome.value = co_await task;
        } catch (...) {
            outcome.raised = true;
            outcome.error = describeCurrentError();
        }
        done = true;
        loop.quit();
    };
    auto running = body();
    if (!done)
        loop.exec();
    return outcome;
}

template <typename T> struct TimedRun {
    Outcome<T> outcome;
    bool done = false;
    QEventLoop* loop = nullptr;
};

template <typename T>
QCoro::Task<void> settleTimedRun(QCoro::Task<T> task, std::shared_ptr<TimedRun<T>> run) {
    try {
        if constexpr (std::is_void_v<T>)
            co_await task;
        else
            run->outcome.value = co_await task;
    } catch (...) {
        run->outcome.raised = true;
        run->outcome.error = describeCurrentError();
    }
    run->done = true;
    if (run->loop)
        run->loop->quit();
}

// runTask with a time limit: a task still running after `limitMs` is reported as raised with
// "timed out after N ms" and left to end on its own.
template <typename T> Outcome<T> runTaskWithin(QCoro::Task<T> task, int limitMs) {
    auto run = std::make_shared<TimedRun<T>>();
    QEventLoop loop;
    run->loop = &loop;
    auto settling = settleTimedRun(std::move(task), run);
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    if (!run->done)
        loop.exec();
    run->loop = nullptr;
    if (!run->done) {
        Outcome<T> late;
        late.raised = true;
        late.error = QStringLiteral("timed out after %1 ms").arg(limitMs);
        return late;
    }
    return run->outcome;
}
