#include "LanguageList.h"

#include <QVariantMap>

namespace LanguageList {

const QList<LanguageOption>& all() {
    static const QList<LanguageOption> list{
        {QStringLiteral("العربية"), QStringLiteral("ar")},
        {QStringLiteral("English"), QStringLiteral("en")},
        {QStringLiteral("Français"), QStringLiteral("fr")},
        {QStringLiteral("Magyar"), QStringLiteral("hu")},
        {QStringLiteral("中文"), QStringLiteral("zh")},
    };
    return list;
}

QList<LanguageOption> filter(const QList<LanguageOption>& entries, const QString& query) {
    const QString needle = query.toLower();
    QList<LanguageOption> kept;
    for (const LanguageOption& entry : entries) {
        if (entry.code.toLower().contains(needle) || entry.name.toLower().contains(needle))
            kept.append(entry);
    }
    return kept;
}

QVariantList toVariantList(const QList<LanguageOption>& entries) {
    QVariantList list;
    for (const LanguageOption& entry : entries)
        list.append(QVariantMap{{QStringLiteral("name"), entry.name},
                                {QStringLiteral("code"), entry.code}});
    return list;
}

} // namespace LanguageList
