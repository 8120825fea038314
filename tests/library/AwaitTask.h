#pragma once

#include <QEventLoop>
#include <exception>
#include <optional>
#include <qcoro/qcorotask.h>
#include <type_traits>

// Runs the event loop until `task` is done and hands back its result, or throws what it threw.
template <typename T> T awaitTask(QCoro::Task<T> task) {
    struct Outcome {
        std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
        std::exception_ptr failure;
        bool done = false;
    } outcome;
    QEventLoop loop;
    auto settle = [](QCoro::Task<T> awaited, Outcome& out, QEventLoop& waiting) -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>)
                co_await std::move(awaited);
            else
                out.value = co_await std::move(awaited);
        } catch (...) {
            out.failure = std::current_exception();
        }
        out.done = true;
        waiting.quit();
    };
    settle(std::move(task), outcome, loop);
    if (!outcome.done)
        loop.exec();
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome.value);
}
