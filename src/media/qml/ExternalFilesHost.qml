import QtQuick
import Velo.Media

// Brings files in from outside the window once Home is shown: media dropped on the window, and
// files a later start handed over, which also bring the window to the front.
DropArea {
    id: host
    objectName: "externalFilesHost"

    // Home is shown.
    property bool ready: false

    anchors.fill: parent
    enabled: ready
    keys: ["text/uri-list"]
    onReadyChanged: if (ready) ExternalFiles.start()
    Component.onCompleted: if (ready) ExternalFiles.start()
    onDropped: drop => {
        drop.accept(Qt.CopyAction)
        ExternalFiles.openUrls(drop.urls)
    }

    Connections {
        target: ExternalFiles
        function onHandedOver() {
            const window = host.Window.window
            if (window.visibility === Window.Minimized)
                window.showNormal()
            window.raise()
            window.requestActivate()
        }
    }
}
