import QtQuick
import QtQuick.Controls.Basic
import Velo.Player

// The round play button of the cinema tab, sized by the window width.
AbstractButton {
    id: button

    readonly property real side: PlayerChrome.playButtonSide(Window.width)

    width: side
    height: side
    padding: side * 0.2
    Accessible.name: "Play Video"
    scale: pressed ? 0.9 : 1.0

    Behavior on scale {
        NumberAnimation { duration: 200 }
    }

    background: Rectangle {
        radius: width / 2
        color: Qt.rgba(3 / 255, 169 / 255, 244 / 255, 1)
    }

    contentItem: Item {
        PlayGlyph {
            anchors.centerIn: parent
            width: button.side * 0.6
            height: width
        }
    }
}
