import QtQuick
import QtQuick.Layouts
import Velo.Shell
import Velo.Playback
import Velo.Player

// The middle row of the chrome: back 10 s, play or pause, forward 10 s.
Item {
    id: center

    property VideoPlaybackComponent controller: null

    signal playPressed()

    readonly property bool playing: controller !== null && controller.playing

    implicitHeight: 90

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            RadialBackdrop {
                anchors.centerIn: parent
                width: 80
                height: 80
            }

            IconButton {
                objectName: "backwardButton"
                anchors.centerIn: parent
                width: 40
                height: 40
                color: "white"
                source: "image://asset/backward_10.svg"
                accessibleName: Tr.t("player_key_seek_long")
                onActivated: {
                    if (center.controller)
                        center.controller.seekTo(center.controller.position - 10000)
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            RadialBackdrop {
                anchors.centerIn: parent
                width: 90
                height: 90
            }

            PlayGlyph {
                objectName: "playPauseButton"
                anchors.centerIn: parent
                width: 50
                height: 50
                pause: center.playing

                Clickable {
                    accessibleName: Tr.t("player_key_play_pause")
                    onActivated: {
                        if (!center.controller)
                            return
                        // The state shown when pressed decides, not a change since.
                        if (!parent.pause) {
                            center.playPressed()
                            center.controller.play()
                        } else {
                            center.controller.pause()
                        }
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            RadialBackdrop {
                anchors.centerIn: parent
                width: 80
                height: 80
            }

            IconButton {
                objectName: "forwardButton"
                anchors.centerIn: parent
                width: 40
                height: 40
                color: "white"
                source: "image://asset/forward_10.svg"
                accessibleName: Tr.t("player_key_seek_long")
                onActivated: {
                    if (center.controller)
                        center.controller.seekTo(center.controller.position + 10000)
                }
            }
        }
    }
}
