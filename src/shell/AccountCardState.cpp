#include "AccountCardState.h"

#include "AccountKeyStore.h"
#include "PreferencesStore.h"

#include <QCoro/QCoroTask>

namespace {

const QString emailEntry = QStringLiteral("email");

AccountCardState::Place toPlace(KeyPlace place) {
    switch (place) {
    case KeyPlace::Keychain:
        return AccountCardState::Keychain;
    case KeyPlace::SettingsFile:
        return AccountCardState::SettingsFile;
    case KeyPlace::None:
        break;
    }
    return AccountCardState::NoKey;
}

QCoro::Task<KeyChange> storeAccount(QString email, QString key) {
    PreferencesStore::instance().setString(emailEntry, email);
    if (key.isEmpty())
        key = (co_await AccountKeyStore::read()).key;
    if (key.isEmpty())
        co_return KeyChange{};
    co_return co_await AccountKeyStore::save(key);
}

} // namespace

AccountCardState::AccountCardState(QObject* parent)
    : QObject(parent),
      _email(PreferencesStore::instance().getString(emailEntry).value_or(QString())) {
    setBusy(true);
    QCoro::connect(AccountKeyStore::read(), this, [this](const StoredKey& stored) {
        setKeyPlace(toPlace(stored.place));
        setBusy(false);
    });
}

void AccountCardState::save(const QString& email, const QString& key) {
    if (_busy)
        return;
    setBusy(true);
    const QString trimmedEmail = email.trimmed();
    QCoro::connect(storeAccount(trimmedEmail, key.trimmed()), this,
                   [this, trimmedEmail](const KeyChange& change) {
                       setEmail(trimmedEmail);
                       setKeyPlace(toPlace(change.place));
                       setFailure(change.failure);
                       setBusy(false);
                       if (change.failure.isEmpty())
                           emit saved();
                   });
}

void AccountCardState::forget() {
    if (_busy)
        return;
    setBusy(true);
    PreferencesStore::instance().remove(emailEntry);
    QCoro::connect(AccountKeyStore::forget(), this, [this](const KeyChange& change) {
        setEmail(QString());
        setKeyPlace(toPlace(change.place));
        setFailure(change.failure);
        setBusy(false);
        if (change.failure.isEmpty())
            emit forgotten();
    });
}

void AccountCardState::setEmail(const QString& email) {
    if (email == _email)
        return;
    _email = email;
    emit emailChanged();
}

void AccountCardState::setKeyPlace(Place place) {
    if (place == _keyPlace)
        return;
    _keyPlace = place;
    emit keyPlaceChanged();
}

void AccountCardState::setBusy(bool busy) {
    if (busy == _busy)
        return;
    _busy = busy;
    emit busyChanged();
}

void AccountCardState::setFailure(const QString& failure) {
    if (failure == _failure)
        return;
    _failure = failure;
    emit failureChanged();
}
