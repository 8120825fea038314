import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Velo.Shell
import Velo.Media

// Shows WaitingDialog: a modal box with a title over a spinner that tapping outside does not
// close.
Popup {
    id: popup
    objectName: "waitingDialog"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.NoAutoClose
    visible: WaitingDialog.open
    padding: 24

    background: Rectangle {
        radius: 16
        color: Theme.palette.bgColor
    }

    contentItem: Column {
        spacing: 16
        Label {
            objectName: "waitingTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: WaitingDialog.title
            color: Theme.palette.titleTextColor
            font.pixelSize: ScreenScale.sp(16)
            font.weight: Font.Bold
        }
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: popup.visible
        }
    }
}
