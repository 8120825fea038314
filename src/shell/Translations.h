#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <map>
#include <memory>

#include "AppLocalizations.h"

class LocalizationBloc;
class QQmlEngine;
class QJSEngine;

// The application frame's localization: follows the language store, resolves its locale onto a
// supported one, and holds the translation table of that locale (each table is read once).
// The QML singleton Tr wraps it so that every text re-evaluates when the language changes.
class Translations : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString resolvedLocale READ resolvedLocale NOTIFY changed)
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)

public:
    explicit Translations(LocalizationBloc& bloc, QString folder = QStringLiteral(":/assets/i18n"),
                          QObject* parent = nullptr);

    static Translations& instance();
    static Translations* create(QQmlEngine*, QJSEngine*);

    QString resolvedLocale() const { return _current->locale(); }
    bool rightToLeft() const;
    QVariantMap texts() const;

    // The text of `key` in the current language; "" when missing.
    Q_INVOKABLE QString t(const QString& key) const;

signals:
    void changed();

private:
    void follow(const QString& wanted);
    AppLocalizations* tableFor(const QString& resolved);

    LocalizationBloc& _bloc;
    QString _folder;
    std::map<QString, std::unique_ptr<AppLocalizations>> _tables;
    AppLocalizations* _current = nullptr;
};
