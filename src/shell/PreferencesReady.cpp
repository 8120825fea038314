#include "PreferencesReady.h"

#include "PreferencesStore.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <chrono>

QCoro::Task<void> waitForPreferences() {
    // Always yield once, so a caller's constructor returns before the saved value is applied.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    PreferencesStore& store = PreferencesStore::instance();
    while (!store.isReady())
        co_await qCoro(&store, &PreferencesStore::readyChanged);
}
