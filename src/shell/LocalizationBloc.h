#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <variant>

class QQmlEngine;
class QJSEngine;

struct LocalizationState {
    QString locale;
    bool operator==(const LocalizationState&) const = default;
};

struct ChangeLanguage {
    QString locale;
};
using LocalizationEvent = std::variant<ChangeLanguage>;

// The interface language chosen by the user, saved under "locale" as a bare language code.
// Each event's handler starts when the event arrives; handlers are not serialised.
class LocalizationBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString locale READ locale NOTIFY stateChanged)
    Q_PROPERTY(QString languageCode READ languageCode NOTIFY stateChanged)

public:
    // Starts in "en" and loads the saved language without waiting for it.
    explicit LocalizationBloc(QObject* parent = nullptr);

    static LocalizationBloc& instance();
    static LocalizationBloc* create(QQmlEngine*, QJSEngine*);

    const LocalizationState& state() const { return _state; }
    QString locale() const { return _state.locale; }
    QString languageCode() const;

    void add(LocalizationEvent event);
    // Queues ChangeLanguage for the views.
    Q_INVOKABLE void changeLanguage(const QString& locale);

    QCoro::Task<void> loadSavedLanguage();

signals:
    // Emitted only when the locale differs from the previous one.
    void stateChanged();

private:
    QCoro::Task<void> onChangeLanguage(ChangeLanguage event);

    LocalizationState _state{QStringLiteral("en")};
};
