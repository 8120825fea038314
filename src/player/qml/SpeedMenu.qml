import QtQuick
import QtQuick.Controls.Basic
import Velo.Shell
import Velo.Playback
import Velo.Player

// The speed button of the bottom bar: shows the current rate and opens the list of rates.
Item {
    id: speed

    property VideoPlaybackComponent controller: null
    property PlaybackAdjustments adjustments: null
    property real iconSize: 30

    function rateText(rate) {
        return String(rate).replace(".", Qt.locale().decimalPoint) + "\u00d7"
    }

    implicitWidth: label.implicitWidth + 8
    implicitHeight: iconSize

    Text {
        id: label
        objectName: "speedButton"
        anchors.centerIn: parent
        text: speed.rateText(speed.controller ? speed.controller.speed : 1)
        color: "white"
        font.family: "Proxima Nova"
        font.pixelSize: 14
        font.weight: 600
    }

    Clickable {
        accessibleName: Tr.t("player_key_speed")
        onActivated: menu.opened ? menu.close() : menu.open()
    }

    Menu {
        id: menu
        objectName: "speedMenu"
        y: -height
        focus: false

        Repeater {
            model: speed.adjustments ? speed.adjustments.speeds : []

            MenuItem {
                required property real modelData
                text: speed.rateText(modelData)
                checkable: true
                checked: speed.controller !== null && speed.controller.speed === modelData
                onTriggered: speed.adjustments.setSpeed(modelData)
            }
        }
    }
}
