/*
 * Reads, saves, deletes and moves the account key, trying the keychain first and using the plain
 * preferences entry as the fallback. Each operation runs a keychain job on its coroutine's frame,
 * waits for it, and lets the job's error decide what happens to the plain entry. When a save or a
 * delete is refused, the key is looked up again, so that the returned change names the place where
 * one can still be read.
 */
#include "AccountKeyStore.h"

#include "KeychainJob.h"
#include "KeychainService.h"
#include "Log.h"
#include "PreferencesStore.h"

#include <optional>
#include <qt6keychain/keychain.h>

namespace {

const QString keychainService = QStringLiteral("Korvane Velo");
const QString keychainEntry = QStringLiteral("media service key");
const QString plainEntry = QStringLiteral("key");

template <typename Job> void prepare(Job& job) {
    // The job is a local of the coroutine and its error is read after it finishes, so it must not
    // delete itself as keychain jobs do by default.
    job.setAutoDelete(false);
    job.setKey(keychainEntry);
}

QString keychainFailure(const char* operation, const QKeychain::Job& job) {
    const QString failure =
        QStringLiteral("Keychain %1 failed: ").arg(QLatin1String(operation)) + job.errorString();
    Log::line(failure);
    return failure;
}

std::optional<QString> plainKey() {
    const std::optional<QString> plain = PreferencesStore::instance().getString(plainEntry);
    // An empty entry counts as no key, so a move never writes an empty text into the keychain.
    if (!plain || plain->isEmpty())
        return std::nullopt;
    return plain;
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
    const std::optional<QString> plain = plainKey();
    if (!plain)
        co_return StoredKey{};
    co_return StoredKey{*plain, KeyPlace::SettingsFile};
}

QCoro::Task<KeyChange> AccountKeyStore::save(QString key) {
    QKeychain::WritePasswordJob job(keychainService);
    prepare(job);
    job.setTextData(key);
    co_await runKeychainJob(job);

    PreferencesStore& store = PreferencesStore::instance();
    if (job.error() == QKeychain::NoError) {
        // The plain entry goes only after the keychain has accepted the key, so a failed write
        // cannot lose it.
        store.remove(plainEntry);
        co_return KeyChange{KeyPlace::Keychain, QString()};
    }
    const QString failure = keychainFailure("write", job);
    // A keychain that exists but refuses (a declined unlock) must not push the key into clear
    // text, where an older keychain entry would then disagree with it.
    if (!KeychainService::isMissing(job)) {
        const StoredKey kept = co_await read();
        co_return KeyChange{kept.place, failure};
    }
    store.setString(plainEntry, key);
    co_return KeyChange{KeyPlace::SettingsFile, QString()};
}

QCoro::Task<KeyChange> AccountKeyStore::forget() {
    QKeychain::DeletePasswordJob job(keychainService);
    prepare(job);
    co_await runKeychainJob(job);
    // This runs before the error is looked at, so the plain entry goes even when the keychain
    // refuses.
    PreferencesStore::instance().remove(plainEntry);
    const QKeychain::Error error = job.error();
    // An entry that was not found is a success, since nothing is left to delete.
    if (error == QKeychain::NoError || error == QKeychain::EntryNotFound ||
        KeychainService::isMissing(job))
        co_return KeyChange{};
    const QString failure = keychainFailure("delete", job);
    const StoredKey kept = co_await read();
    co_return KeyChange{kept.place, failure};
}

QCoro::Task<KeyChange> AccountKeyStore::moveIntoKeychain() {
    const std::optional<QString> plain = plainKey();
    if (!plain)
        co_return KeyChange{};
    // Without a keychain service, the save writes the same text back to the plain entry and
    // reports the settings file.
    co_return co_await save(*plain);
}
