#include "AppLocalizations.h"

#include "Log.h"
#include "SupportedLocales.h"

#include <QDir>
#include <QFile>

AppLocalizations::AppLocalizations(QString locale, QString folder)
    : _locale(std::move(locale)), _folder(std::move(folder)) {}

bool AppLocalizations::load() {
    QFile file(
        QDir(_folder).filePath(SupportedLocales::languageCode(_locale) + QStringLiteral(".json")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const OrderedJson document = OrderedJson::parse(file.readAll().toStdString(), nullptr, false);
    if (!document.is_object())
        return false;
    _translations.clear();
    for (const auto& [key, value] : document.items()) {
        // Texts are taken as they are; numbers, truth values and nested values in written form.
        _translations.insert(QString::fromStdString(key),
                             value.is_string() ? QString::fromStdString(value.get<std::string>())
                                               : Log::render(value));
    }
    return true;
}

std::optional<QString> AppLocalizations::translate(const QString& key) const {
    const auto found = _translations.constFind(key);
    if (found == _translations.constEnd())
        return std::nullopt;
    return *found;
}
