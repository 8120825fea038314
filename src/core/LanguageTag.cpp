#include "LanguageTag.h"

#include <QLocale>

namespace LanguageTag {

QString englishName(const QString& tag) {
    const QString primary = tag.section(QLatin1Char('-'), 0, 0);
    if (primary.isEmpty())
        return QString();
    const QLocale::Language language = QLocale::codeToLanguage(primary);
    return language == QLocale::AnyLanguage ? QString() : QLocale::languageToString(language);
}

} // namespace LanguageTag
