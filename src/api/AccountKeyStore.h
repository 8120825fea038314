#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// Where the account key is kept: the operating system's keychain, or, where no keychain service
// answers, the preferences store's "key" entry (in plain text; the account card says so).
enum class KeyPlace { None, Keychain, SettingsFile };

struct StoredKey {
    QString key;
    KeyPlace place = KeyPlace::None;
};

// The account key of the media service. Every operation waits for the keychain without blocking
// the event loop; none of them writes the key to the log.
class AccountKeyStore {
public:
    // The keychain entry first, then the "key" entry of the preferences store.
    static QCoro::Task<StoredKey> read();
    // Into the keychain, removing the plain entry; into the "key" entry when no keychain answers.
    static QCoro::Task<KeyPlace> save(QString key);
    // Removes the keychain entry and the "key" entry.
    static QCoro::Task<void> forget();
};
