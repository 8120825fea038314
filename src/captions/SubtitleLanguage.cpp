/*
 * Carries a caption language between the service's JSON, the struct and the map QML uses, and
 * defines the entry for "off". The two readers differ in strictness: fromJson fails on a missing
 * or mistyped text, while fromVariantMap takes whatever the map holds. Member names are spelled
 * out in each of the four functions, so a new member has to be added to all of them.
 */
#include "SubtitleLanguage.h"

#include "JsonReading.h"

using namespace JsonReading;

// Built at run time because it holds QStrings, so a static initialiser in another source file must
// not count on it being ready.
const SubtitleLanguage OFF_LANGUAGE{QStringLiteral("off"), QStringLiteral("Off"),
                                    QStringLiteral("Off"), false, false};

SubtitleLanguage SubtitleLanguage::fromJson(const OrderedJson& object) {
    requireObject(object, "a language");
    return SubtitleLanguage{requiredString(object, "language_code"),
                            requiredString(object, "language_name_en"),
                            requiredString(object, "language_name_local"),
                            optionalBool(object, "selected"), optionalBool(object, "isCaption")};
}

OrderedJson SubtitleLanguage::toJson() const {
    return OrderedJson{{"language_code", language_code.toStdString()},
                       {"language_name_en", language_name_en.toStdString()},
                       {"language_name_local", language_name_local.toStdString()},
                       {"selected", selected},
                       {"isCaption", isCaption}};
}

// Never fails: a missing key reads as an empty text or false.
SubtitleLanguage SubtitleLanguage::fromVariantMap(const QVariantMap& map) {
    return SubtitleLanguage{map.value(QStringLiteral("language_code")).toString(),
                            map.value(QStringLiteral("language_name_en")).toString(),
                            map.value(QStringLiteral("language_name_local")).toString(),
                            map.value(QStringLiteral("selected")).toBool(),
                            map.value(QStringLiteral("isCaption")).toBool()};
}

QVariantMap SubtitleLanguage::toVariantMap() const {
    return QVariantMap{{QStringLiteral("language_code"), language_code},
                       {QStringLiteral("language_name_en"), language_name_en},
                       {QStringLiteral("language_name_local"), language_name_local},
                       {QStringLiteral("selected"), selected},
                       {QStringLiteral("isCaption"), isCaption}};
}
