import QtQuick
import Velo.Media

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
            // A dialog that could not be built (the reason is in the log) ends the pick as a
            // cancel, so the import does not wait for an answer that never comes.
            if (host.item)
                host.item.open()
            else
                MediaImport.answerPick("")
        }
    }
}
