import QtQuick
import QtQuick.Controls.Basic
import Velo

// Shows SnackBarHelper's current snack bar along the bottom edge and its toast above it.
Item {
    id: host

    readonly property var icons: ({
        "error": "qrc:/assets/error_outline.svg",
        "info": "qrc:/assets/info_outline.svg",
        "delete": "qrc:/assets/delete.svg"
    })

    Rectangle {
        id: snackBar
        objectName: "snackBar"
        visible: SnackBarHelper.showing
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: content.implicitHeight + 28
        color: SnackBarHelper.background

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

    Rectangle {
        objectName: "toast"
        visible: SnackBarHelper.toastMessage !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: snackBar.visible ? snackBar.top : parent.bottom
        anchors.bottomMargin: 48
        width: Math.min(toastText.implicitWidth + 48, parent.width - 32)
        height: toastText.implicitHeight + 20
        radius: height / 2
        color: "#DD333333"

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
