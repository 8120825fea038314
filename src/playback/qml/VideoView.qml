import QtQuick
import Velo.Playback

// Draws a playback instance: through mpv's OpenGL renderer when the window renders with OpenGL,
// from software-rendered frames otherwise.
Item {
    id: root

    property VideoPlaybackComponent controller: null

    Loader {
        anchors.fill: parent
        active: root.controller !== null && root.GraphicsInfo.api !== GraphicsInfo.Unknown
        sourceComponent: root.GraphicsInfo.api === GraphicsInfo.OpenGL ? openGlView : softwareView
    }

    Component {
        id: openGlView
        MpvGlView {
            controller: root.controller
        }
    }

    Component {
        id: softwareView
        MpvSoftwareView {
            controller: root.controller
        }
    }
}
