import QtQuick
import QtQuick.Controls.Basic
import Velo.Shell

// Shows SnackBarHelper's current snack bar along the bottom edge and its toast above it.
Item {
    id: host

    readonly property var icons: ({
        "error": "image://asset/error_outline.svg",
        "info": "image://asset/info_outline.svg",
        "delete": "image://asset/delete.svg"
    })

    // Space kept free at the bottom of the window (the tab bar of Home).
    property real bottomInset: 0

    // The snack bar slides up out of this strip, so it never passes over the tab bar.
    Item {
        id: lane
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.bottomMargin: host.bottomInset
        clip: true

        Rectangle {
            id: snackBar
            objectName: "snackBar"
            // 0 hidden below the lane, 1 fully risen.
            property real rise: SnackBarHelper.showing ? 1 : 0
            Behavior on rise { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

            visible: rise > 0
            anchors.left: parent.left
            anchors.right: parent.right
            y: lane.height - rise * height
            height: content.implicitHeight + 28
            // Opaque, so the page behind never shows through the message.
            color: Qt.rgba(SnackBarHelper.background.r, SnackBarHelper.background.g,
                           SnackBarHelper.background.b, 1)

            Row {
                id: content
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: SnackBarHelper.icon !== "" ? ScreenScale.w(12) : 0

                TintedIcon {
                    id: icon
                    visible: SnackBarHelper.icon !== ""
                    source: host.icons[SnackBarHelper.icon] ?? ""
                    width: visible ? ScreenScale.w(18) : 0
                    height: width
                    color: "white"
                    anchors.verticalCenter: parent.verticalCenter
                }
                Label {
                    objectName: "snackBarMessage"
                    width: content.width - icon.width - content.spacing
                    text: SnackBarHelper.message
                    color: "white"
                    font.pixelSize: ScreenScale.sp(14)
                    wrapMode: Text.Wrap
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }

    Rectangle {
        objectName: "toast"
        visible: SnackBarHelper.toastMessage !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 48 + host.bottomInset + (snackBar.visible ? snackBar.height : 0)
        width: Math.min(toastText.implicitWidth + 48, parent.width - 32)
        height: toastText.implicitHeight + 20
        radius: height / 2
        color: Theme.palette.toastColor

        Label {
            id: toastText
            anchors.centerIn: parent
            width: parent.width - 48
            horizontalAlignment: Text.AlignHCenter
            text: SnackBarHelper.toastMessage
            color: "white"
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
    }
}
