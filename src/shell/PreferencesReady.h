#pragma once

#include <QCoro/QCoroTask>

// Resumes on a later turn of the event loop once the preferences store is open. Never resumes
// while the store cannot be opened (the stores then keep their initial states).
QCoro::Task<void> waitForPreferences();
