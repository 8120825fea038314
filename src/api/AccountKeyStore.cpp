#include "AccountKeyStore.h"

#include "KeychainJob.h"
#include "Log.h"
#include "PreferencesStore.h"

#include <qt6keychain/keychain.h>

namespace {

const QString keychainService = QStringLiteral("Korvane Velo");
const QString keychainEntry = QStringLiteral("media service key");
const QString plainEntry = QStringLiteral("key");

template <typename Job> void prepare(Job& job) {
    job.setAutoDelete(false);
    job.setKey(keychainEntry);
}

void logKeychainFailure(const char* operation, const QKeychain::Job& job) {
    Log::line(QStringLiteral("Keychain %1 failed: ").arg(QLatin1String(operation)) +
              job.errorString());
}

} // namespace

QCoro::Task<StoredKey> AccountKeyStore::read() {
    QKeychain::ReadPasswordJob job(keychainService);
    prepare(job);
    co_await runKeychainJob(job);
    if (job.error() == QKeychain::NoError)
        co_return StoredKey{job.textData(), KeyPlace::Keychain};
    // Any other answer (no entry, no keychain service) leaves the plain entry; the request logs
    // stay as they were, and the account card shows where the key lives.

    const std::optional<QString> plain = PreferencesStore::instance().getString(plainEntry);
    if (!plain || plain->isEmpty())
        co_return StoredKey{};
    co_return StoredKey{*plain, KeyPlace::SettingsFile};
}

QCoro::Task<KeyPlace> AccountKeyStore::save(QString key) {
    QKeychain::WritePasswordJob job(keychainService);
    prepare(job);
    job.setTextData(key);
    co_await runKeychainJob(job);

    PreferencesStore& store = PreferencesStore::instance();
    if (job.error() == QKeychain::NoError) {
        store.remove(plainEntry);
        co_return KeyPlace::Keychain;
    }
    logKeychainFailure("write", job);
    store.setString(plainEntry, key);
    co_return KeyPlace::SettingsFile;
}

QCoro::Task<void> AccountKeyStore::forget() {
    QKeychain::DeletePasswordJob job(keychainService);
    prepare(job);
    co_await runKeychainJob(job);
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
        logKeychainFailure("delete", job);

    PreferencesStore& store = PreferencesStore::instance();
    store.remove(plainEntry);
}
