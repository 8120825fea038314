#pragma once

#include "AppError.h"

#include <QEventLoop>
#include <QTimer>
#include <exception>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <type_traits>

// Runs a coroutine to its end on a nested event loop, for tests. A task that has not finished
// after the time-out fails the test instead of hanging it (QCoro::waitFor would also wait forever
// on a task that throws).
inline constexpr int taskTimeoutMs = 60000;

namespace TaskRunnerDetail {

// Shared with the running coroutine, which may outlive a run that timed out.
template <typename T> struct Settled {
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr failure;
    bool done = false;
    QEventLoop loop;
};

template <typename T>
QCoro::Task<> settle(QCoro::Task<T> task, std::shared_ptr<Settled<T>> settled) {
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            settled->value = co_await std::move(task);
    } catch (...) {
        settled->failure = std::current_exception();
    }
    settled->done = true;
    settled->loop.quit();
}

template <typename T> std::shared_ptr<Settled<T>> run(QCoro::Task<T> task, int timeoutMs) {
    auto settled = std::make_shared<Settled<T>>();
    settle(std::move(task), settled);
    if (!settled->done) {
        QTimer::singleShot(timeoutMs, &settled->loop, &QEventLoop::quit);
        settled->loop.exec();
    }
    if (!settled->done)
        settled->failure = std::make_exception_ptr(
            AppError(QStringLiteral("The task did not finish within %1 ms").arg(timeoutMs)));
    return settled;
}

} // namespace TaskRunnerDetail

// The task's result; what it raised (or the time-out) is thrown again here.
template <typename T> T awaitTask(QCoro::Task<T> task, int timeoutMs = taskTimeoutMs) {
    auto settled = TaskRunnerDetail::run(std::move(task), timeoutMs);
    if (settled->failure)
        std::rethrow_exception(settled->failure);
    if constexpr (!std::is_void_v<T>)
        return std::move(*settled->value);
}

// The task's result, or the description of what it raised (or of the time-out).
template <typename T> struct Outcome {
    std::optional<T> value;
    bool raised = false;
    QString error;
};

template <> struct Outcome<void> {
    bool raised = false;
    QString error;
};

template <typename T> Outcome<T> runTask(QCoro::Task<T> task, int timeoutMs = taskTimeoutMs) {
    auto settled = TaskRunnerDetail::run(std::move(task), timeoutMs);
    Outcome<T> outcome;
    if (settled->failure) {
        outcome.raised = true;
        try {
            std::rethrow_exception(settled->failure);
        } catch (...) {
            outcome.error = describeCurrentError();
        }
    } else if constexpr (!std::is_void_v<T>) {
        outcome.value = std::move(*settled->value);
    }
    return outcome;
}
