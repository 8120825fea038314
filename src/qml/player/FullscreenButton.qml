import QtQuick
import Velo

// The fullscreen button of the bottom bar.
TintedIcon {
    id: button

    property bool fullscreen: false

    signal toggled()

    color: "white"
    source: fullscreen ? "qrc:/assets/fullscreen_exit.svg" : "qrc:/assets/fullscreen.svg"

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.toggled()
    }
}
