import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velo

// The bottom bar of the chrome: the seek slider and the time.
Item {
    id: controls

    property VideoPlaybackComponent controller: null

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

        Slider {
            id: slider
            objectName: "seekSlider"
            Layout.fillWidth: true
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
                    color: "#9E9E9E"
                }

                Rectangle {
                    width: slider.visualPosition * parent.width
                    height: parent.height
                    radius: 2
                    color: "#2196F3"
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
                  ? PlayerChrome._formatDuration(controls.controller.position) + " / "
                    + PlayerChrome._formatDuration(controls.controller.duration)
                  : PlayerChrome._formatDuration(0) + " / " + PlayerChrome._formatDuration(0)
            color: "white"
            font.family: "Proxima Nova"
            font.pixelSize: 14
        }
    }
}
