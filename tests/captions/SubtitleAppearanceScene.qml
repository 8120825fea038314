import QtQuick
import Velo

// Plays the player's part: keeps the chosen size and colour and feeds them back.
Item {
    width: 1000
    height: 800

    property var sizes: []
    property var colors: []
    property real size: 21
    property color color: "#FFFFFF"

    SubtitleSettingsDialog {
        objectName: "settings"
        currentSize: size
        currentColor: color
        onSizeChosen: chosen => {
            sizes = sizes.concat([chosen])
            size = chosen
        }
        onColorChosen: chosen => {
            colors = colors.concat([chosen])
            color = chosen
        }
    }
}
