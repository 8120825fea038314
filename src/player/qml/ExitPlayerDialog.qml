import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Velo.Shell

// Asks before the player is left. Answers through `answered`: true to leave; closing it any other
// way than "Confirm" answers false.
Dialog {
    id: dialog

    signal answered(bool leave)

    property bool _answered: false

    function ask() {
        _answered = false
        open()
    }

    function _answer(leave) {
        if (_answered)
            return
        _answered = true
        close()
        answered(leave)
    }

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 320, 320)
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    title: "Confirmation"
    onClosed: _answer(false)

    contentItem: Text {
        text: "Do you really want to leave player?"
        wrapMode: Text.Wrap
        color: dialog.palette.windowText
        font.pixelSize: 15
    }

    footer: DialogButtonBox {
        Button {
            objectName: "cancelButton"
            text: "Cancel"
            flat: true
            palette.buttonText: Theme.palette.cancelTextColor
            onClicked: dialog._answer(false)
        }
        Button {
            objectName: "confirmButton"
            text: "Confirm"
            flat: true
            palette.buttonText: Theme.palette.destructiveTextColor
            font.weight: Font.DemiBold
            onClicked: dialog._answer(true)
        }
    }
}
