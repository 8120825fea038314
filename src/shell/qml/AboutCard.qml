import QtQuick
import QtQuick.Controls.Basic
import Velo.Shell

// The about card of the settings page: its heading and the version row.
Rectangle {
    id: card

    property string version

    readonly property real textSize: ScreenScale.textSize(15, 13)

    color: Theme.palette.bgColor2
    radius: 16
    implicitHeight: column.implicitHeight + 2 * ScreenScale.h(20)

    Column {
        id: column
        x: ScreenScale.w(20)
        y: ScreenScale.h(20)
        width: card.width - 2 * ScreenScale.w(20)

        Label {
            width: parent.width
            text: Tr.t("infos_about")
            horizontalAlignment: Text.AlignLeft
            color: Theme.palette.titleTextColor
            font.pixelSize: card.textSize
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 48 }

        // Label and value share the width 4 to 3 (wide) or 3 to 2 (narrow).
        Item {
            id: versionRow
            objectName: "versionRow"
            width: parent.width
            readonly property real gap: ScreenScale.w(8)
            readonly property real labelShare: ScreenScale.wide ? 4 / 7 : 3 / 5
            readonly property real padding: ScreenScale.wide ? ScreenScale.h(4) : ScreenScale.h(8)
            implicitHeight: Math.max(label.implicitHeight, value.implicitHeight) + 2 * padding

            Label {
                id: label
                anchors.left: parent.left
                y: versionRow.padding
                width: (versionRow.width - versionRow.gap) * versionRow.labelShare
                text: Tr.t("app_version")
                horizontalAlignment: Text.AlignLeft
                color: Theme.palette.greyTextColor
                font.pixelSize: card.textSize
                wrapMode: Text.Wrap
            }
            Label {
                id: value
                objectName: "versionValue"
                anchors.right: parent.right
                y: versionRow.padding
                width: (versionRow.width - versionRow.gap) * (1 - versionRow.labelShare)
                horizontalAlignment: Text.AlignRight
                text: card.version
                color: Theme.palette.titleTextColor
                font.pixelSize: card.textSize
                font.weight: Font.Bold
                wrapMode: ScreenScale.wide ? Text.NoWrap : Text.Wrap
                maximumLineCount: ScreenScale.wide ? 1 : Number.MAX_SAFE_INTEGER
                elide: ScreenScale.wide ? Text.ElideRight : Text.ElideNone
            }
        }
    }
}
