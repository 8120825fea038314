#include "LocalFileName.h"

#include <QUrl>
#include <algorithm>

namespace {

bool isRefused(QChar character) {
    static const QString refused = QStringLiteral("<>:\"|?*");
    return character.unicode() < 0x20 || refused.contains(character);
}

} // namespace

namespace LocalFileName {

QString from(const QString& name, const QString& fallback) {
    const qsizetype lastSeparator =
        std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    QString component = name.mid(lastSeparator + 1);
    for (QChar& character : component) {
        if (isRefused(character))
            character = QLatin1Char('_');
    }
    while (component.endsWith(QLatin1Char('.')) || component.endsWith(QLatin1Char(' ')))
        component.chop(1);
    if (component.isEmpty())
        return fallback;
    return component;
}

QString fromUrl(const QString& url, const QString& fallback) {
    const QString path = QUrl(url).path(QUrl::FullyDecoded);
    return from(path, fallback);
}

} // namespace LocalFileName
