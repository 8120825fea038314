#pragma once

#include <QString>
#include <QStringList>

// The interface languages and the rule that maps a wanted locale onto one of them.
namespace SupportedLocales {

// In fallback order: the first is the default.
const QStringList& codes();

// "fr", "fr_CA" and "fr-CA" all give "fr".
QString languageCode(const QString& locale);

bool isSupported(const QString& locale);

// The first supported locale whose language code equals the wanted one's; "en" when none does
// or nothing is wanted. Country codes play no part.
QString resolve(const QString& wanted);

} // namespace SupportedLocales
