#include "LocalizationExtension.h"

#include "AppLocalizations.h"

QString translate(const AppLocalizations* table, const QString& key) {
    if (!table)
        return {};
    return table->translate(key).value_or(QString());
}
