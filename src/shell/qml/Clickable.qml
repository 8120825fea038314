import QtQuick
import Velo.Shell

// What makes a control clickable for everyone: it fills the control, takes the focus on Tab
// (shown by a focus ring), is activated by Enter, Return, Space or a click, turns the pointer to a
// hand over it, and is announced to assistive tools as a button named `accessibleName`. It draws
// nothing but the focus ring.
Item {
    id: target

    required property string accessibleName
    property real focusRadius: 4

    signal activated()

    anchors.fill: parent
    activeFocusOnTab: enabled
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.focusable: true
    Accessible.onPressAction: target.activated()
    Keys.onSpacePressed: target.activated()
    Keys.onReturnPressed: target.activated()
    Keys.onEnterPressed: target.activated()

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: target.activated()
    }

    FocusRing {
        cornerRadius: target.focusRadius
    }
}
