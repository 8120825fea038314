#pragma once

#include "AppError.h"
#include "StackTrace.h"

#include <QFuture>
#include <QString>
#include <optional>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>
#include <type_traits>

// What a piece of asynchronous work came to: its value, or the description and stack trace of
// what it raised. Work whose result is applied through QCoro::connect is wrapped in an attempt,
// so a failure reaches the object instead of vanishing in the continuation.
struct AttemptFailure {
    QString error; // null when the work succeeded
    QString stackTrace;

    bool failed() const { return !error.isNull(); }
};

template <typename T> struct Attempt : AttemptFailure { std::optional<T> value; };

template <> struct Attempt<void> : AttemptFailure {};

template <typename T, typename Awaitable> QCoro::Task<Attempt<T>> attemptAwaiting(Awaitable work) {
    Attempt<T> outcome;
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(work);
        else
            outcome.value = co_await std::move(work);
    } catch (...) {
        outcome.error = describeCurrentError();
        outcome.stackTrace = currentStackTrace();
    }
    co_return outcome;
}

template <typename T> QCoro::Task<Attempt<T>> attempt(QCoro::Task<T> work) {
    return attemptAwaiting<T>(std::move(work));
}

template <typename T> QCoro::Task<Attempt<T>> attempt(QFuture<T> work) {
    return attemptAwaiting<T>(std::move(work));
}
