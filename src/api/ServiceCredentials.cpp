#include "ServiceCredentials.h"

#include <QStringList>
#include <algorithm>
#include <nlohmann/json.hpp>

namespace {

QString jsonEscaped(const QString& text, bool asciiOnly) {
    const std::string quoted =
        nlohmann::json(text.toStdString())
            .dump(-1, ' ', asciiOnly, nlohmann::json::error_handler_t::replace);
    return QString::fromStdString(quoted.substr(1, quoted.size() - 2));
}

// The spellings under which JSON writers put the key into a document; hexadecimal escapes are
// matched in either case.
QStringList spellings(const QString& key) {
    QStringList forms{key, jsonEscaped(key, false), jsonEscaped(key, true)};
    const qsizetype written = forms.size();
    for (qsizetype i = 0; i < written; ++i) {
        QString slashEscaped = forms.at(i);
        slashEscaped.replace(QLatin1Char('/'), QStringLiteral("\\/"));
        forms << slashEscaped;
    }
    forms.removeDuplicates();
    // Longer spellings first, so a shorter one never leaves half of a longer one behind.
    std::sort(forms.begin(), forms.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return forms;
}

} // namespace

QString ServiceCredentials::redact(QString text) const {
    if (key.isEmpty())
        return text;
    for (const QString& form : spellings(key))
        text.replace(form, QStringLiteral("<redacted>"), Qt::CaseInsensitive);
    return text;
}
