#include "SupportedLocales.h"

#include <QRegularExpression>

namespace SupportedLocales {

const QStringList& codes() {
    static const QStringList list{QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("ar"),
                                  QStringLiteral("zh"), QStringLiteral("hu")};
    return list;
}

QString languageCode(const QString& locale) {
    static const QRegularExpression separator(QStringLiteral("[_-]"));
    return locale.section(separator, 0, 0);
}

bool isSupported(const QString& locale) {
    return codes().contains(languageCode(locale));
}

QString resolve(const QString& wanted) {
    const QString language = languageCode(wanted);
    for (const QString& code : codes()) {
        if (code == language)
            return code;
    }
    return codes().first();
}

} // namespace SupportedLocales
