import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import QtQuick.Layouts
import Velo.Captions
import Velo.Shell

// "Save captions as…" and "Show in folder" under the subtitle menu's list. Saving is offered while
// captions are on screen; the dialog proposes the stored file's name and SubRip or WebVTT.
RowLayout {
    id: row

    required property CaptionJob captionJob
    property bool large: false

    spacing: 8

    CaptionExport {
        id: captionExport
        job: row.captionJob
        onSaved: path => SnackBarHelper.showToast(Tr.t("captions_saved") + "\n" + path)
        onSaveFailed: reason => SnackBarHelper.showCustomSnackBar("error",
                                                                  Tr.t("captions_not_saved") + "\n" + reason)
        onFolderOpenFailed: SnackBarHelper.showCustomSnackBar("error", Tr.t("captions_folder_not_opened"))
    }

    FileDialog {
        id: saveDialog
        objectName: "saveCaptionsDialog"
        title: Tr.t("save_captions_as")
        fileMode: FileDialog.SaveFile
        nameFilters: ["SubRip (*.srt)", "WebVTT (*.vtt)"]
        defaultSuffix: selectedNameFilter.index === 1 ? "vtt" : "srt"
        onAccepted: captionExport.saveAs(selectedFile, selectedNameFilter.index === 1 ? "vtt" : "srt")
    }

    Repeater {
        model: [
            { name: "saveCaptionsAs", text: Tr.t("save_captions_as"), enabled: captionExport.available
                                                                             && !captionExport.saving },
            { name: "showCaptionsFolder", text: Tr.t("show_in_folder"), enabled: true }
        ]

        delegate: Rectangle {
            id: action

            required property var modelData
            required property int index

            objectName: modelData.name
            Layout.fillWidth: true
            implicitHeight: label.implicitHeight + (row.large ? 24 : 16)
            radius: 8
            color: Theme.palette.bgColor2
            opacity: modelData.enabled ? 1 : 0.5

            Label {
                id: label
                anchors.centerIn: parent
                width: parent.width - 16
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: action.modelData.text
                color: Theme.palette.titleTextColor
                font.weight: Font.Bold
                font.pixelSize: row.large ? 16 : 14
            }

            Clickable {
                enabled: action.modelData.enabled
                accessibleName: action.modelData.text
                focusRadius: 8
                onActivated: {
                    if (action.index === 0) {
                        saveDialog.selectedFile = captionExport.suggestedFile("srt")
                        saveDialog.open()
                    } else {
                        captionExport.showFolder()
                    }
                }
            }
        }
    }
}
