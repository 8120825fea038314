#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The account card of the settings page: the e-mail kept in the preferences store and where the
// key of the media service now lives. The key itself never comes back from the stores into the
// card; it only goes in through save().
class AccountCardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString email READ email NOTIFY emailChanged)
    Q_PROPERTY(Place keyPlace READ keyPlace NOTIFY keyPlaceChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString failure READ failure NOTIFY failureChanged)

public:
    enum Place { NoKey, Keychain, SettingsFile };
    Q_ENUM(Place)

    explicit AccountCardState(QObject* parent = nullptr);

    QString email() const { return _email; }
    Place keyPlace() const { return _keyPlace; }
    bool busy() const { return _busy; }
    // Why the last save or forget did not take (the keychain refused), or empty.
    QString failure() const { return _failure; }

    // Stores the e-mail, and the key in the keychain (or the settings file when there is no
    // keychain service). An empty key keeps, and moves into the keychain, the key saved before.
    Q_INVOKABLE void save(const QString& email, const QString& key);
    // Removes the e-mail and the key from every place.
    Q_INVOKABLE void forget();

signals:
    void emailChanged();
    void keyPlaceChanged();
    void busyChanged();
    void failureChanged();
    // The stores have taken the change (the card then empties its key field).
    void saved();
    void forgotten();

private:
    void setEmail(const QString& email);
    void setKeyPlace(Place place);
    void setBusy(bool busy);
    void setFailure(const QString& failure);

    QString _email;
    Place _keyPlace = NoKey;
    bool _busy = false;
    QString _failure;
};
