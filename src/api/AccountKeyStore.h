#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// Where the account key is kept: the operating system's keychain, or, where no keychain service
// exists, the preferences store's "key" entry (in plain text; the account card says so).
enum class KeyPlace { None, Keychain, SettingsFile };

struct StoredKey {
    QString key;
    KeyPlace place = KeyPlace::None;
};

// What a save or a forget left: where a key now lives, and why the change failed, if it did
// (empty when it succeeded).
struct KeyChange {
    KeyPlace place = KeyPlace::None;
    QString failure;
};

// The account key of the media service. Every operation waits for the keychain without blocking
// the event loop; none of them writes the key to the log. There is never a key in both places.
class AccountKeyStore {
public:
    // The keychain entry first, then the "key" entry of the preferences store.
    static QCoro::Task<StoredKey> read();
    // Into the keychain, removing the plain entry; into the "key" entry only when there is no
    // keychain service at all. A keychain that refuses (locked, access denied) changes nothing.
    static QCoro::Task<KeyChange> save(QString key);
    // Removes the keychain entry and the "key" entry; a keychain that refuses leaves its entry,
    // and the change names the failure.
    static QCoro::Task<KeyChange> forget();
    // A "key" entry left in plain text (an earlier version, or written by hand) moves into a
    // working keychain; start-up calls it once.
    static QCoro::Task<KeyChange> moveIntoKeychain();
};
