import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velo.Shell

// One menu row of the settings page: icon, label, and an arrow; the whole box is clickable.
Rectangle {
    id: row

    property string labelKey
    property url icon

    signal activated()

    color: Theme.palette.bgColor2
    radius: 16
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: Tr.t(labelKey)
    Accessible.onPressAction: activated()
    Keys.onSpacePressed: activated()
    Keys.onReturnPressed: activated()
    Keys.onEnterPressed: activated()

    FocusRing {}
    implicitHeight: content.implicitHeight + 2 * ScreenScale.h(20)

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: ScreenScale.w(20)
        anchors.rightMargin: ScreenScale.w(20)
        anchors.topMargin: ScreenScale.h(20)
        anchors.bottomMargin: ScreenScale.h(20)
        spacing: ScreenScale.w(8)

        TintedIcon {
            Layout.preferredWidth: ScreenScale.w(24)
            Layout.preferredHeight: ScreenScale.h(24)
            source: row.icon
            color: Theme.palette.titleTextColor
        }
        Label {
            objectName: "rowLabel"
            Layout.fillWidth: true
            text: Tr.t(row.labelKey)
            horizontalAlignment: Text.AlignLeft
            color: Theme.palette.titleTextColor
            font.pixelSize: ScreenScale.textSize(15, 13)
            font.weight: Font.Bold
            elide: Text.ElideRight
        }
        TintedIcon {
            Layout.preferredWidth: ScreenScale.w(24)
            Layout.preferredHeight: ScreenScale.h(24)
            source: "image://asset/arrow_right.svg"
            mirrorInRightToLeft: true
            color: Theme.palette.titleTextColor
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.activated()
    }
}
