pragma Singleton
import QtQuick
import Velo

// Texts of the current language: Tr.t("key") gives "" for a missing key and re-evaluates when
// the language changes.
QtObject {
    readonly property var texts: Translations.texts
    readonly property bool rightToLeft: Translations.rightToLeft
    readonly property string locale: Translations.resolvedLocale

    function t(key) {
        const text = texts[key]
        return text === undefined ? "" : text
    }
}
