import QtQuick
import QtQuick.Controls.Basic
import Velo.Shell
import Velo.Media

// The YouTube link field of the home tab, with the download's progress, speed and cancel button
// below it while a download runs.
Column {
    id: downloader
    objectName: "youtubeDownloader"
    spacing: ScreenScale.h(8)

    readonly property YoutubeVideoDownloaderState downloadState: downloaderState

    YoutubeVideoDownloaderState {
        id: downloaderState
        objectName: "downloaderState"
        onLinkChanged: if (field.text !== link) field.text = link
    }

    CustomFormField {
        id: field
        objectName: "linkField"
        width: parent.width
        keyboardType: "url"
        hintText: Tr.t("paste_youtube_link")
        enabled: !downloaderState.downloading
        contentInsets: ({ "left": 0, "right": 0, "top": 20, "bottom": 20 })
        validator: text => downloaderState.validateLink(text) === "" ? "" : Tr.t("enter_valid_link")
        onTextChanged: downloaderState.linkEdited(text)
        prefixIcon: Component {
            Item {
                implicitWidth: ScreenScale.sp(16) * 3
                implicitHeight: ScreenScale.sp(16)
                TintedIcon {
                    anchors.centerIn: parent
                    width: ScreenScale.sp(16)
                    height: width
                    source: "image://asset/link.svg"
                    color: Theme.palette.greyTextColor
                }
            }
        }
        suffixIcon: downloaderState.buttonVisible && !downloaderState.downloading ? downloadButton
                                                                                  : null
    }

    Component {
        id: downloadButton
        Item {
            objectName: "downloadButton"
            implicitWidth: ScreenScale.sp(16) * 3
            implicitHeight: ScreenScale.sp(16)
            TintedIcon {
                anchors.centerIn: parent
                width: ScreenScale.sp(20)
                height: width
                source: "image://asset/download.svg"
                color: Theme.palette.titleTextColor
            }
            Clickable {
                accessibleName: "download"
                anchors.margins: -8
                onActivated: downloader.startDownload()
            }
        }
    }

    // Enter in the field starts a valid link's download, as the button does.
    Connections {
        target: field.input
        function onAccepted() {
            if (downloaderState.buttonVisible && !downloaderState.downloading)
                downloader.startDownload()
        }
    }

    function startDownload() {
        field.input.focus = false
        downloaderState.download()
    }

    Column {
        objectName: "downloadProgress"
        width: parent.width
        spacing: ScreenScale.h(8)
        visible: downloaderState.downloading

        ProgressBar {
            objectName: "progressBar"
            width: parent.width
            from: 0
            to: 1
            value: downloaderState.progress
            indeterminate: downloaderState.progress <= 0
        }
        Label {
            objectName: "progressText"
            visible: downloaderState.progress !== 0
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Tr.t("download_progress").arg(downloaderState.progressPercent)
            color: Theme.palette.greyTextColor
        }
        Label {
            objectName: "speedText"
            visible: downloaderState.progress !== 0
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Tr.t("download_speed").arg(downloaderState.speedText)
            color: Theme.palette.greyTextColor
        }
        // The waiting text of the preparation step; it draws no animation.
        Label {
            objectName: "preparingText"
            visible: downloaderState.progress === 0
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Tr.t("preparing_download")
            color: Theme.palette.greyTextColor
        }
        Button {
            objectName: "cancelButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: Tr.t("cancel_download")
            icon.source: "image://asset/clear.svg"
            icon.color: Theme.palette.onAccentColor
            palette.buttonText: Theme.palette.onAccentColor
            background: Rectangle {
                radius: 8
                color: parent.down ? Theme.palette.dangerDownColor : Theme.palette.dangerColor
            }
            onClicked: downloaderState.cancelDownload()
        }
    }

    Item { width: 1; height: ScreenScale.h(20) }
}
