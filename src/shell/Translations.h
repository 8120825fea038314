#pragma once

#include <QObject>
#include <map>
#include <memory>

#include "AppLocalizations.h"

class LocalizationBloc;

// The application frame's localization: follows the language store, resolves its locale onto a
// supported one, and holds the translation table of that locale (each table is read once).
// Views reach it through the QML singleton Tr.
class Translations : public QObject {
    Q_OBJECT

public:
    explicit Translations(LocalizationBloc& bloc, QString folder = QStringLiteral(":/assets/i18n"),
                          QObject* parent = nullptr);

    static Translations& instance();

    QString resolvedLocale() const { return _current->locale(); }
    bool rightToLeft() const;

    // The text of `key` in the current language; "" when missing.
    QString t(const QString& key) const;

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
