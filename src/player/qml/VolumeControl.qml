import QtQuick
import QtQuick.Controls.Basic
import Velo.Shell
import Velo.Playback
import Velo.Player

// The mute button and the volume slider of the bottom bar.
Row {
    id: volume

    property VideoPlaybackComponent controller: null
    property PlaybackAdjustments adjustments: null
    property real iconSize: 30

    readonly property bool silent: controller !== null
                                   && (controller.muted || controller.volume === 0)

    spacing: 4

    IconButton {
        objectName: "muteButton"
        anchors.verticalCenter: parent.verticalCenter
        width: volume.iconSize
        height: width
        color: "white"
        source: volume.silent ? "image://asset/volume_off.svg" : "image://asset/volume.svg"
        accessibleName: Tr.t("player_key_mute")
        onActivated: volume.adjustments.toggleMuted()
    }

    Slider {
        id: slider
        objectName: "volumeSlider"
        anchors.verticalCenter: parent.verticalCenter
        width: volume.iconSize * 3
        focusPolicy: Qt.NoFocus
        from: 0
        to: 1
        value: volume.controller ? (volume.controller.muted ? 0 : volume.controller.volume) : 0
        onMoved: volume.adjustments.setVolume(value)

        background: Rectangle {
            x: slider.leftPadding
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: slider.availableWidth
            height: 4
            radius: 2
            color: Theme.palette.secondaryBgColor

            Rectangle {
                width: slider.visualPosition * parent.width
                height: parent.height
                radius: 2
                color: "white"
            }
        }

        handle: Rectangle {
            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: 12
            height: 12
            radius: 6
            color: "white"
        }
    }
}
