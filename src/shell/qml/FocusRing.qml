import QtQuick
import Velo.Shell

// The visible keyboard focus of a control: an accent outline along the inside of its parent's box
// (inside, so that clipping lists never cut it), shown while the parent holds the active focus.
Rectangle {
    property real cornerRadius: 16

    anchors.fill: parent
    radius: cornerRadius
    color: "transparent"
    border.width: 2
    border.color: Theme.palette.primaryColor
    visible: parent.activeFocus
    z: 1
}
