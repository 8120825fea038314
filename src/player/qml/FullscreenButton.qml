import QtQuick
import Velo.Shell
import Velo.Player

// The fullscreen button of the bottom bar.
TintedIcon {
    id: button

    property bool fullscreen: false

    signal toggled()

    color: "white"
    source: fullscreen ? "image://asset/fullscreen_exit.svg" : "image://asset/fullscreen.svg"

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.toggled()
    }
}
