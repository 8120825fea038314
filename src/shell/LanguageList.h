#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

struct LanguageOption {
    QString name; // in its own script, never translated
    QString code;
    bool operator==(const LanguageOption&) const = default;
};

// The languages the settings offer, and the search of the language sheet.
namespace LanguageList {

const QList<LanguageOption>& all();

// The entries, in order, whose code or name contains the query, compared in lower case; an
// empty query keeps them all.
QList<LanguageOption> filter(const QList<LanguageOption>& entries, const QString& query);

// Maps with "name" and "code" for the views.
QVariantList toVariantList(const QList<LanguageOption>& entries);

} // namespace LanguageList
