import QtQuick
import QtQuick.Controls.Basic
import Velo.Shell

// The caption languages stored for an entry, as small chips of short codes ("en", "fr", "+2").
Row {
    id: chips

    property var codes: []

    spacing: ScreenScale.w(4)
    visible: codes.length > 0

    Repeater {
        model: chips.codes

        Rectangle {
            required property string modelData
            objectName: "captionChip"
            width: code.implicitWidth + ScreenScale.w(8)
            height: code.implicitHeight + ScreenScale.h(2)
            radius: height / 2
            color: "transparent"
            border.width: 1
            border.color: Theme.palette.greyTextColor
            Accessible.name: modelData

            Label {
                id: code
                anchors.centerIn: parent
                text: parent.modelData
                color: Theme.palette.greyTextColor
                font.pixelSize: ScreenScale.sp(10)
            }
        }
    }
}
