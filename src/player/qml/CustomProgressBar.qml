import QtQuick
import Velo.Shell

// A rounded bar filled from the left in blue by `progress` (0..1).
Item {
    id: bar

    property real progress: 0

    width: 200
    height: 12

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Theme.palette.progressTrackColor
    }

    Rectangle {
        objectName: "fill"
        height: parent.height
        radius: 10
        color: Theme.palette.highlightColor
        width: bar.width * Math.max(0, Math.min(1, bar.progress))

        Behavior on width {
            NumberAnimation { duration: 500 }
        }
    }
}
