#include "AccountCardState.h"
#include "AccountKeyStore.h"
#include "BaseAPI.h"
#include "Log.h"
#include "PreferencesStore.h"
#include "support/StdoutCapture.h"
#include "support/TaskRunner.h"
#include "support/TempHome.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

namespace {

const QString oldKey = QStringLiteral("OLD-KEY-0001");
const QString newKey = QStringLiteral("NEW-KEY-0002");
const QString email = QStringLiteral("ann@example.com");

PreferencesStore& preferences() {
    return PreferencesStore::instance();
}

ServiceCredentials credentials() {
    return *runTask(BaseAPI::getDetails()).value;
}

} // namespace

// The account key through the card and the service clients. Run as it is, no keychain service
// answers (the session bus address leads nowhere): the key lives in the "key" entry. Run with
// VELO_TEST_KEYCHAIN=1 under dbus-run-session, the test starts gnome-keyring-daemon on that bus
// and the key must live in the keychain, with no plain entry left behind.
class TestAccountKey : public QObject {
    Q_OBJECT

    std::optional<TempHome> _home;
    QTemporaryDir _runtime;
    QProcess _keyring;
    bool _keychain = qEnvironmentVariableIntValue("VELO_TEST_KEYCHAIN") == 1;

    AccountCardState::Place savedPlace() const {
        return _keychain ? AccountCardState::Keychain : AccountCardState::SettingsFile;
    }

    void saveThroughCard(const QString& keyTyped) {
        AccountCardState card;
        QTRY_VERIFY(!card.busy());
        QSignalSpy saved(&card, &AccountCardState::saved);
        card.save(QStringLiteral("  ") + email + QStringLiteral(" "), keyTyped);
        QTRY_COMPARE(saved.count(), 1);
        QCOMPARE(card.keyPlace(), savedPlace());
        QCOMPARE(card.email(), email);
    }

private slots:
    void initTestCase() {
        _home.emplace();
        if (!_keychain)
            return;
        const QString daemon =
            QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (daemon.isEmpty())
            QSKIP("gnome-keyring-daemon is not installed (Debian package gnome-keyring)");
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), _runtime.path());
        _keyring.setProcessEnvironment(environment);
        _keyring.setProgram(daemon);
        // --unlock reads the password of a fresh login keyring from standard input.
        _keyring.setArguments({QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                               QStringLiteral("--components=secrets")});
        // The unlock prompt of a locked keychain must fail at once, as a declined unlock does,
        // instead of opening a window on a display.
        qDBusRegisterMetaType<QMap<QString, QString>>();
        QDBusConnection::sessionBus().interface()->call(
            QStringLiteral("UpdateActivationEnvironment"),
            QVariant::fromValue(
                QMap<QString, QString>{{QStringLiteral("DISPLAY"), QString()},
                                       {QStringLiteral("WAYLAND_DISPLAY"), QString()}}));
        _keyring.start();
        QVERIFY(_keyring.waitForStarted());
        _keyring.write("velo-test-password");
        _keyring.closeWriteChannel();
        QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(
                                     QStringLiteral("org.freedesktop.secrets")),
                                 20000);
    }

    void cleanupTestCase() {
        if (_keyring.state() != QProcess::NotRunning) {
            _keyring.terminate();
            _keyring.waitForFinished();
        }
        _home.reset();
    }

    // A key left in plain text moves into a working keychain at start; without a keychain service
    // it stays where it is.
    void aPlainKeyMovesIntoTheKeychainAtStart() {
        preferences().setString(QStringLiteral("key"), oldKey);
        const KeyChange moved = *runTask(AccountKeyStore::moveIntoKeychain()).value;
        QCOMPARE(moved.failure, QString());
        QCOMPARE(preferences().contains(QStringLiteral("key")), !_keychain);
        const StoredKey stored = *runTask(AccountKeyStore::read()).value;
        QCOMPARE(stored.key, oldKey);
        QCOMPARE(stored.place, _keychain ? KeyPlace::Keychain : KeyPlace::SettingsFile);
        QCOMPARE(runTask(AccountKeyStore::forget()).value->failure, QString());
        QCOMPARE(runTask(AccountKeyStore::read()).value->place, KeyPlace::None);
    }

    void accountLifeCycle() {
        StdoutCapture log;

        // A key written under "key" by hand keeps working.
        preferences().setString(QStringLiteral("key"), oldKey);
        preferences().setString(QStringLiteral("email"), email);
        QCOMPARE(credentials().key, oldKey);
        {
            AccountCardState card;
            QCOMPARE(card.email(), email);
            QTRY_COMPARE(card.keyPlace(), AccountCardState::SettingsFile);
        }

        // Saving with the key field left empty keeps that key and moves it where keys belong.
        saveThroughCard(QString());
        QCOMPARE(credentials().key, oldKey);
        QCOMPARE(preferences().contains(QStringLiteral("key")), !_keychain);

        // A new key is sent by the very next request.
        saveThroughCard(newKey);
        QCOMPARE(credentials().key, newKey);
        QCOMPARE(credentials().email, email);
        QCOMPARE(preferences().contains(QStringLiteral("key")), !_keychain);
        QCOMPARE(runTask(AccountKeyStore::read()).value->place,
                 _keychain ? KeyPlace::Keychain : KeyPlace::SettingsFile);
        {
            AccountCardState card;
            QTRY_COMPARE(card.keyPlace(), savedPlace());
        }

        // Forget removes the key from every place, and the e-mail.
        {
            AccountCardState card;
            QTRY_VERIFY(!card.busy());
            QSignalSpy forgotten(&card, &AccountCardState::forgotten);
            card.forget();
            QTRY_COMPARE(forgotten.count(), 1);
            QCOMPARE(card.keyPlace(), AccountCardState::NoKey);
            QCOMPARE(card.email(), QString());
        }
        QCOMPARE(credentials().key, QString());
        QCOMPARE(credentials().email, QString());
        QVERIFY(!preferences().contains(QStringLiteral("key")));
        QVERIFY(!preferences().contains(QStringLiteral("email")));
        QCOMPARE(runTask(AccountKeyStore::read()).value->place, KeyPlace::None);

        const QString written = log.text();
        QVERIFY(!written.contains(oldKey));
        QVERIFY(!written.contains(newKey));
    }

    // A keychain that exists but refuses (locked, and the unlock declined) takes no new key: it
    // does not go into plain text, the key sent is not the refused one, and the card says the
    // change failed. Runs last: the keychain stays locked.
    void aRefusingKeychainChangesNothingAndSaysSo() {
        if (!_keychain)
            QSKIP("needs the keychain run");
        saveThroughCard(oldKey);
        QDBusInterface service(QStringLiteral("org.freedesktop.secrets"),
                               QStringLiteral("/org/freedesktop/secrets"),
                               QStringLiteral("org.freedesktop.Secret.Service"));
        const QDBusReply<QDBusObjectPath> login =
            service.call(QStringLiteral("ReadAlias"), QStringLiteral("default"));
        QVERIFY(login.isValid());
        const QDBusMessage locked = service.call(
            QStringLiteral("Lock"), QVariant::fromValue(QList<QDBusObjectPath>{login.value()}));
        QVERIFY2(locked.type() == QDBusMessage::ReplyMessage, qPrintable(locked.errorMessage()));

        AccountCardState card;
        QTRY_VERIFY(!card.busy());
        QSignalSpy saved(&card, &AccountCardState::saved);
        card.save(email, newKey);
        QTRY_VERIFY_WITH_TIMEOUT(!card.busy(), 60000);
        QCOMPARE(saved.count(), 0);
        QVERIFY(!card.failure().isEmpty());
        QVERIFY(!preferences().contains(QStringLiteral("key")));
        QVERIFY(credentials().key != newKey);

        // Forgetting with the keychain locked (the Secret Service may delete a locked item or
        // refuse): either way the card says what happened and never says "no key" while a key
        // is still sent, and no key moves into plain text.
        QSignalSpy forgotten(&card, &AccountCardState::forgotten);
        card.forget();
        QTRY_VERIFY_WITH_TIMEOUT(!card.busy(), 60000);
        QCOMPARE(forgotten.count() == 1, card.failure().isEmpty());
        QCOMPARE(card.keyPlace() == AccountCardState::NoKey, credentials().key.isEmpty());
        QVERIFY(!preferences().contains(QStringLiteral("key")));
    }
};

QTEST_GUILESS_MAIN(TestAccountKey)
#include "test_account_key.moc"
