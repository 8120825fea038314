#include "KeychainJob.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <memory>
#include <qt6keychain/keychain.h>

QCoro::Task<void> runKeychainJob(QKeychain::Job& job) {
    // A promise rather than an awaited signal: a job may finish before the first wait begins.
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> finished = promise->future();
    promise->start();
    QObject::connect(&job, &QKeychain::Job::finished, &job, [promise] { promise->finish(); });
    job.start();
    co_await finished;
}
