import QtQuick
import QtQuick.Dialogs
import Velo.Shell
import Velo.Media

// The open dialog of media import; its answer goes back to MediaImport.
FileDialog {
    objectName: "mediaPicker"
    title: Tr.t("select_media")
    fileMode: FileDialog.OpenFile
    nameFilters: MediaImport.nameFilters
    onAccepted: MediaImport.answerPick(selectedFile)
    onRejected: MediaImport.answerPick("")
}
