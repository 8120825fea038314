/*
 * Takes stored preference keys apart into media and language, and turns English language names
 * into short codes. parse tries the two possible lengths of the media part, and split accepts a
 * key only when that part has the form of a file hash or a video id.
 */
#include "CaptionSetKey.h"

#include "MediaIdentifier.h"

#include <QHash>
#include <QLocale>

namespace {

// Cuts at a fixed length and not at the first underscore, because a YouTube id may itself contain
// one. The size check keeps `key.at` in range and demands at least one character of language.
std::optional<CaptionSetKey> split(const QString& key, qsizetype mediaLength) {
    if (key.size() <= mediaLength + 1 || key.at(mediaLength) != QLatin1Char('_'))
        return std::nullopt;
    const QString media = key.left(mediaLength);
    const QString language = key.mid(mediaLength + 1);
    // The key of a media's last chosen language, not a set of captions.
    if (language == QLatin1String("language"))
        return std::nullopt;
    if (!MediaIdentifier::isFileHash(media) && !MediaIdentifier::isYouTubeId(media))
        return std::nullopt;
    return CaptionSetKey{media, language};
}

QHash<QString, QString> codesByEnglishName() {
    QHash<QString, QString> codes;
    for (int language = QLocale::Abkhazian; language <= QLocale::LastLanguage; ++language) {
        const auto value = static_cast<QLocale::Language>(language);
        const QString code = QLocale::languageToCode(value, QLocale::ISO639Part1);
        // Languages without a two-letter code are left out, so languageCode falls back to the
        // name's first letters for them.
        if (!code.isEmpty())
            codes.insert(QLocale::languageToString(value).toLower(), code);
    }
    return codes;
}

} // namespace

std::optional<CaptionSetKey> CaptionSetKey::parse(const QString& key) {
    if (auto hashed = split(key, 64))
        return hashed;
    return split(key, 11);
}

QString CaptionSetKey::languageCode(const QString& languageNameEn) {
    static const QHash<QString, QString> codes = codesByEnglishName();
    // "Chinese (Simplified)" is Chinese.
    const QString name = languageNameEn.section(QLatin1String(" ("), 0, 0).trimmed().toLower();
    const QString code = codes.value(name);
    return code.isEmpty() ? name.left(2) : code;
}
