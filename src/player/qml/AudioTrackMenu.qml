import QtQuick
import QtQuick.Controls.Basic
import Velo.Shell
import Velo.Playback
import Velo.Player

// The audio track button of the bottom bar, shown for a file with more than one audio track: it
// opens the list of tracks by language and title.
Item {
    id: audio

    property VideoPlaybackComponent controller: null
    property PlayerTracks tracks: null
    property real iconSize: 30

    readonly property var audioTracks: controller ? controller.audioTracks : []

    // "English — Commentary", "Track 2" when the file names neither.
    function trackLabel(track) {
        const language = track.languageName !== "" ? track.languageName : track.language
        if (language !== "" && track.title !== "")
            return language + " \u2014 " + track.title
        if (language !== "" || track.title !== "")
            return language + track.title
        return Tr.t("track_number").arg(track.id)
    }

    visible: audioTracks.length > 1
    implicitWidth: visible ? label.implicitWidth + 8 : 0
    implicitHeight: iconSize

    Text {
        id: label
        objectName: "audioTrackButton"
        anchors.centerIn: parent
        text: Tr.t("audio_track")
        color: "white"
        font.family: "Proxima Nova"
        font.pixelSize: 14
        font.weight: 600
    }

    Clickable {
        enabled: audio.visible
        accessibleName: Tr.t("audio_track")
        onActivated: menu.opened ? menu.close() : menu.open()
    }

    Menu {
        id: menu
        objectName: "audioTrackMenu"
        y: -height

        Repeater {
            model: audio.audioTracks

            MenuItem {
                required property var modelData
                objectName: "audioTrack_" + modelData.id
                text: audio.trackLabel(modelData)
                checkable: true
                checked: audio.controller !== null && audio.controller.audioTrackId === modelData.id
                onTriggered: {
                    if (audio.tracks)
                        audio.tracks.chooseAudioTrack(modelData.id)
                }
            }
        }
    }
}
