#pragma once

#include <QString>

namespace LanguageTag {

// The English name of a language tag ("eng", "fr", "pt-BR" give "English", "French",
// "Portuguese"), or "" for an empty tag or one naming no known language.
QString englishName(const QString& tag);

} // namespace LanguageTag
