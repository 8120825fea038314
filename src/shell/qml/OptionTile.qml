import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velo.Shell

// A choice in a bottom sheet; the selected one is brighter and carries a check mark. `dark` is the
// palette variant in use when the sheet opened.
Rectangle {
    id: tile

    property string text
    property bool selected: false
    property bool dark: false

    signal chosen()

    readonly property Palette sheetPalette: dark ? Theme.darkPalette : Theme.lightPalette
    readonly property color textColor: selected ? sheetPalette.titleTextColor
                                                : sheetPalette.greyTextColor

    color: sheetPalette.bgColor2
    radius: 10
    activeFocusOnTab: true

    Accessible.role: Accessible.RadioButton
    Accessible.name: text
    Accessible.checked: selected
    Accessible.onPressAction: chosen()
    Keys.onSpacePressed: chosen()
    Keys.onReturnPressed: chosen()
    Keys.onEnterPressed: chosen()

    FocusRing {
        cornerRadius: 10
    }
    implicitHeight: Math.max(56, content.implicitHeight + 2 * ScreenScale.h(6))

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: ScreenScale.w(14)
        anchors.rightMargin: ScreenScale.w(14)
        anchors.topMargin: ScreenScale.h(6)
        anchors.bottomMargin: ScreenScale.h(6)

        Label {
            Layout.fillWidth: true
            text: tile.text
            // Follows the layout direction, not the script of the text ("العربية" in English).
            horizontalAlignment: Text.AlignLeft
            color: tile.textColor
            font.pixelSize: ScreenScale.textSize(14, 12)
            font.weight: Font.Bold
            elide: Text.ElideRight
        }
        TintedIcon {
            objectName: "checkMark"
            visible: tile.selected
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            source: "image://asset/check.svg"
            color: tile.textColor
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.chosen()
    }
}
