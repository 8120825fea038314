import QtQuick
import Velo.Shell

// The drag handle at the top of a bottom sheet.
Item {
    implicitWidth: 65
    implicitHeight: 5 + 8

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 65
        height: 5
        radius: 12
        color: Theme.palette.greyTextColor
        opacity: 0.2
    }
}
