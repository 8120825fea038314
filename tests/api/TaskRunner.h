#pragma once

#include "core/AppError.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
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
