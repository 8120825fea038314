pragma Singleton
import QtQuick
import Velo

// Scaled units for the main window: ScreenScale.w(20), h(20), sp(14). The main window keeps
// windowWidth and windowHeight up to date; every binding that uses a unit follows resizes.
QtObject {
    property real windowWidth: 1440
    property real windowHeight: 900

    readonly property real unitW: StyleRules.unitW(windowWidth, windowHeight)
    readonly property real unitH: StyleRules.unitH(windowWidth, windowHeight)
    readonly property bool wide: StyleRules.isWide(windowWidth)
    readonly property bool large: StyleRules.isLarge(windowWidth)
    readonly property real maxWidth: StyleRules.maxWidth(windowWidth)
    readonly property real headingFontSize: StyleRules.headingFontSize(windowWidth)

    function w(n) {
        return n * unitW
    }
    function h(n) {
        return n * unitH
    }
    function sp(n) {
        return n * unitW
    }
}
