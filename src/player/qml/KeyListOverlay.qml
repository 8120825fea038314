import QtQuick
import Velo.Shell
import Velo.Player

// The list of the player's keys, shown over the video by "?".
Rectangle {
    id: overlay

    readonly property var entries: [
        ["Space, K", "player_key_play_pause"],
        ["\u2190 \u2192", "player_key_seek_short"],
        ["J, L", "player_key_seek_long"],
        ["\u2191 \u2193", "player_key_volume"],
        ["M", "player_key_mute"],
        ["F, F11", "player_key_fullscreen"],
        ["Esc", "player_key_escape"],
        ["Home, End", "player_key_home_end"],
        ["0 \u2013 9", "player_key_jump"],
        [", .", "player_key_frame"],
        ["[ ]", "player_key_speed"],
        ["\u232b", "player_key_speed_reset"],
        ["G, H", "player_key_subtitle_delay"],
        ["?", "player_key_list"]
    ]

    implicitWidth: column.implicitWidth + 48
    implicitHeight: column.implicitHeight + 40
    radius: 12
    color: Qt.rgba(0, 0, 0, 0.82)

    // Takes the clicks on it, so the chrome underneath does not toggle.
    MouseArea {
        anchors.fill: parent
    }

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 10

        Text {
            objectName: "keyListTitle"
            text: Tr.t("player_keys_title")
            color: "white"
            font.family: "Proxima Nova"
            font.pixelSize: 18
            font.weight: 600
        }

        Grid {
            columns: 2
            columnSpacing: 24
            rowSpacing: 6

            Repeater {
                model: overlay.entries.length * 2

                Text {
                    required property int index
                    readonly property var entry: overlay.entries[Math.floor(index / 2)]
                    text: index % 2 === 0 ? entry[0] : Tr.t(entry[1])
                    color: index % 2 === 0 ? Theme.palette.keyNameColor : "white"
                    font.family: "Proxima Nova"
                    font.pixelSize: 14
                    font.weight: index % 2 === 0 ? 600 : 400
                }
            }
        }
    }
}
