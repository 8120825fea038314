#pragma once

#include <QHash>
#include <QString>
#include <optional>

// The translation table of one interface language, read from "assets/i18n/<code>.json".
class AppLocalizations {
public:
    // `folder` holds the translation files; the program's own are compiled in as resources.
    explicit AppLocalizations(QString locale, QString folder = QStringLiteral(":/assets/i18n"));

    const QString& locale() const { return _locale; }

    // Reads and parses the file; false when it is missing or not a JSON object.
    bool load();
    // The text of `key`; nothing when the key is absent or the table was not loaded.
    std::optional<QString> translate(const QString& key) const;
    QHash<QString, QString> translations() const { return _translations; }

private:
    QString _locale;
    QString _folder;
    QHash<QString, QString> _translations;
};
