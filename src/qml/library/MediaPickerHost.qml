import QtQuick
import Velo

// Opens the media dialog when MediaImport asks. The dialog is built on the first request: the
// platform dialog module is not loaded at start-up.
Loader {
    id: host
    active: false
    source: Qt.resolvedUrl("MediaPickerDialog.qml")

    Connections {
        target: MediaImport
        function onPickRequested() {
            host.active = true
            host.item.open()
        }
    }
}
