#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <exception>
#include <memory>
#include <thread>
#include <type_traits>

// Running blocking work away from the UI thread. The futures carry the work's own exception, so a
// coroutine that co_awaits them sees exactly what the work threw.
namespace Background {

template <typename Result, typename Work> void fulfil(QPromise<Result>& promise, Work& work) {
    try {
        if constexpr (std::is_void_v<Result>)
            work();
        else
            promise.addResult(work());
    } catch (...) {
        promise.setException(std::current_exception());
    }
    promise.finish();
}

template <typename Work> using ResultOf = std::invoke_result_t<Work&>;

// Wraps `work` into a job that fulfils the returned future when it runs.
template <typename Work, typename Post> QFuture<ResultOf<Work>> post(Work work, Post postJob) {
    auto promise = std::make_shared<QPromise<ResultOf<Work>>>();
    QFuture<ResultOf<Work>> future = promise->future();
    promise->start();
    postJob([promise, work = std::move(work)]() mutable { fulfil(*promise, work); });
    return future;
}

// Runs `work` on the global thread pool.
template <typename Work> QFuture<ResultOf<Work>> run(Work work) {
    return post(std::move(work),
                [](auto job) { QThreadPool::globalInstance()->start(std::move(job)); });
}

// Runs `work` on a thread of its own that nothing waits for, unlike the pool, which the
// application joins when it quits: for reads that may block for good (a stalled network file).
template <typename Work> QFuture<ResultOf<Work>> runDetached(Work work) {
    return post(std::move(work), [](auto job) { std::thread(std::move(job)).detach(); });
}

} // namespace Background
