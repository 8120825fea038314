#pragma once

#include <QCoro/QCoroTask>

namespace QKeychain {
class Job;
}

// Starts a keychain job and resumes once it has finished; the job's error() and data are then
// read by the caller. The job is not deleted (callers own it and turn autoDelete off).
QCoro::Task<void> runKeychainJob(QKeychain::Job& job);
