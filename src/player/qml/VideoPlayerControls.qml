import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velo.Shell
import Velo.Playback
import Velo.Player

// The bottom bar of the chrome: volume, the seek slider, the time, the audio track, speed and
// fullscreen.
Item {
    id: controls

    property VideoPlaybackComponent controller: null
    property PlaybackAdjustments adjustments: null
    property PlayerTracks tracks: null
    property bool fullscreen: false

    signal fullscreenToggled()

    readonly property real iconSize:
        PlayerChrome.isLargeLayout(Math.min(Window.width, Window.height)) ? 40 : 30

    implicitHeight: row.implicitHeight + 24

    VideoPlayerControlsState {
        id: controlsState
        controller: controls.controller
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 12

        VolumeControl {
            controller: controls.controller
            adjustments: controls.adjustments
            iconSize: controls.iconSize
        }

        Slider {
            id: slider
            objectName: "seekSlider"
            Layout.fillWidth: true
            // Arrow keys belong to the player, not to the last slider touched.
            focusPolicy: Qt.NoFocus
            from: 0
            to: controlsState.sliderMaximum
            value: controlsState.sliderValue
            onPressedChanged: pressed ? controlsState.dragStarted() : controlsState.dragEnded(value)
            onMoved: controlsState.dragMoved(value)

            readonly property int thumbRadius:
                PlayerChrome.calculateThumbRadius(Math.min(Window.width, Window.height))

            background: Item {
                x: slider.leftPadding
                y: slider.topPadding + slider.availableHeight / 2 - height / 2
                width: slider.availableWidth
                height: 4

                Rectangle {
                    anchors.fill: parent
                    radius: 2
                    color: Theme.palette.secondaryBgColor
                }

                Rectangle {
                    width: slider.visualPosition * parent.width
                    height: parent.height
                    radius: 2
                    color: Theme.palette.highlightColor
                }
            }

            handle: Rectangle {
                x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                y: slider.topPadding + slider.availableHeight / 2 - height / 2
                width: slider.thumbRadius * 2
                height: width
                radius: slider.thumbRadius
                color: "white"
            }
        }

        Text {
            objectName: "timeText"
            text: controls.controller
                  ? PlayerChrome.timeText(controls.controller.position, controls.controller.duration)
                  : PlayerChrome.timeText(0, 0)
            color: "white"
            font.family: "Proxima Nova"
            font.pixelSize: 14
        }

        AudioTrackMenu {
            controller: controls.controller
            tracks: controls.tracks
            iconSize: controls.iconSize
        }

        SpeedMenu {
            controller: controls.controller
            adjustments: controls.adjustments
            iconSize: controls.iconSize
        }

        FullscreenButton {
            objectName: "fullscreenButton"
            Layout.preferredWidth: controls.iconSize
            Layout.preferredHeight: controls.iconSize
            fullscreen: controls.fullscreen
            onToggled: controls.fullscreenToggled()
        }
    }
}
