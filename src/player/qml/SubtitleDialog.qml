import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Velo.Captions
import Velo.Shell
import Velo.Player

// The subtitle language menu. Tapping a row only marks it; however the dialog is closed (close
// icon, Escape, a tap outside) it reports the marked entry through `chosen`. Keep one instance per
// player screen: its search field keeps the last search for the next opening.
Dialog {
    id: dialog
    objectName: "subtitleDialog"

    signal chosen(var language)
    // "Open subtitle file…" was pressed; the dialog closes first.
    signal openFileRequested()
    signal searchInVideoRequested()

    // The player screen's tracks: their section is listed under the languages.
    property PlayerTracks tracks: null

    property alias searchText: searchField.text
    // The captions on screen, offered for saving below the list.
    property CaptionJob captionJob: null
    readonly property alias languageMenu: menuState

    readonly property Item _window: T.Overlay.overlay
    readonly property bool isTablet: _window ? Math.min(_window.width, _window.height) >= 600 : false
    readonly property real maxDialogWidth: Math.min(600, Math.max(300, (_window ? _window.width : 0)
                                                                         * (isTablet ? 0.8 : 0.6)))
    readonly property real minDialogWidth: isTablet ? 400 : 280
    readonly property real maxDialogHeight: Math.min(500, Math.max(300, (_window ? _window.height : 0)
                                                                          * (isTablet ? 0.9 : 0.8)))
    readonly property real minDialogHeight: isTablet ? 400 : 280

    // The language in use, or the "off" entry when subtitles are off.
    function show(languageInUse) {
        menuState.open(languageInUse, searchField.text)
        open()
    }

    parent: T.Overlay.overlay
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    x: Math.max(20, (parent.width - width) / 2)
    y: Math.max(20, (parent.height - height) / 2)
    width: Math.max(minDialogWidth, Math.min(maxDialogWidth, parent.width - 40))
    height: Math.max(minDialogHeight, Math.min(maxDialogHeight, parent.height - 20))
    leftPadding: isTablet ? 40 : 20
    rightPadding: isTablet ? 40 : 20
    topPadding: isTablet ? 30 : 20
    bottomPadding: isTablet ? 30 : 20

    onClosed: {
        menuState.close()
        chosen(menuState.selectedLanguage)
    }

    background: Rectangle {
        color: Theme.palette.extraDarkColor
        radius: 12
    }

    SubtitleDialogState {
        id: menuState
    }

    contentItem: ColumnLayout {
        spacing: 0

        Item {
            Layout.fillWidth: true
            implicitHeight: Math.max(title.implicitHeight, closeIcon.height)

            Label {
                id: title
                anchors.centerIn: parent
                text: Tr.t("subtitles")
                color: Theme.palette.titleTextColor
                font.family: "Proxima Nova"
                font.weight: Font.DemiBold
                font.pixelSize: dialog.isTablet ? 20 : 16
            }
            IconButton {
                objectName: "searchInVideo"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: dialog.isTablet ? 22 : 18
                height: width
                source: "image://asset/search.svg"
                color: Theme.palette.titleTextColor
                accessibleName: Tr.t("search_in_video")
                onActivated: {
                    dialog.close()
                    dialog.searchInVideoRequested()
                }
            }
            IconButton {
                id: closeIcon
                objectName: "subtitleDialogClose"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: dialog.isTablet ? 22 : 18
                height: width
                source: "image://asset/close.svg"
                color: Theme.palette.titleTextColor
                accessibleName: "Close"
                onActivated: dialog.close()
            }
        }

        Item { Layout.preferredHeight: dialog.maxDialogHeight * 0.04 }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: dialog.isTablet ? 55 : 45
            color: Theme.palette.bgColor2
            radius: 8

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 8

                TintedIcon {
                    Layout.preferredWidth: dialog.isTablet ? 24 : 20
                    Layout.preferredHeight: Layout.preferredWidth
                    source: "image://asset/search.svg"
                    color: Theme.palette.greyIconColor
                }
                TextField {
                    id: searchField
                    objectName: "subtitleSearchField"
                    Layout.fillWidth: true
                    background: null
                    padding: 0
                    verticalAlignment: TextInput.AlignVCenter
                    color: Theme.palette.titleTextColor
                    font.weight: Font.Bold
                    font.pixelSize: dialog.isTablet ? 16 : 14
                    placeholderText: Tr.t("search")
                    placeholderTextColor: Theme.palette.searchPlaceholderColor
                    selectByMouse: true
                    onTextEdited: menuState.updateQuery(text)
                }
                IconButton {
                    objectName: "subtitleSearchClear"
                    visible: menuState.query !== ""
                    Layout.preferredWidth: dialog.isTablet ? 24 : 20
                    Layout.preferredHeight: Layout.preferredWidth
                    source: "image://asset/clear.svg"
                    color: Theme.palette.greyTextColor
                    accessibleName: "Clear"
                    onActivated: {
                        searchField.clear()
                        menuState.updateQuery("")
                    }
                }
            }
        }

        Item { Layout.preferredHeight: dialog.maxDialogHeight * 0.03 }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Label {
                objectName: "subtitleNoMatch"
                anchors.horizontalCenter: parent.horizontalCenter
                y: dialog.tracks !== null ? 30 : (parent.height - height) / 2
                width: parent.width
                visible: menuState.listEmpty && menuState.query !== ""
                text: Tr.t("no_languages_found")
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: Theme.palette.titleTextColor
                font.pixelSize: dialog.isTablet ? 16 : 14
            }
            BusyIndicator {
                objectName: "subtitleLoading"
                anchors.horizontalCenter: parent.horizontalCenter
                y: dialog.tracks !== null ? 20 : (parent.height - height) / 2
                visible: menuState.listEmpty && menuState.query === ""
                running: visible
            }

            ListView {
                id: list
                objectName: "subtitleLanguageList"
                anchors.fill: parent
                // The tracks and files are listed even while the languages are not.
                visible: !menuState.listEmpty || dialog.tracks !== null
                clip: true
                topMargin: 10
                bottomMargin: 10
                boundsBehavior: Flickable.StopAtBounds
                model: menuState.rows

                // Room for the progress indicator or the no-match text above the tracks.
                header: Item {
                    width: list.width
                    height: menuState.listEmpty ? 90 : 0
                }

                footer: SubtitleSourcesSection {
                    visible: dialog.tracks !== null
                    width: list.width
                    height: visible ? implicitHeight : 0
                    tracks: dialog.tracks
                    menuState: dialog.languageMenu
                    large: dialog.isTablet
                    onOpenFileRequested: {
                        dialog.close()
                        dialog.openFileRequested()
                    }
                }

                onContentYChanged: {
                    if (moving || dragging || flicking)
                        menuState.showScrollbar()
                }

                ScrollBar.vertical: ScrollBar {
                    objectName: "subtitleScrollBar"
                    policy: ScrollBar.AlwaysOn
                    interactive: true
                    padding: 2

                    contentItem: Rectangle {
                        objectName: "subtitleScrollThumb"
                        implicitWidth: 6
                        radius: 8
                        color: Theme.isDark ? Theme.palette.lessGrayColor
                                            : Theme.palette.grayColor
                        visible: menuState.scrollbarVisible
                    }
                }

                delegate: Item {
                    id: row

                    required property var modelData
                    required property int index
                    readonly property bool isOff: index === 0
                    readonly property bool marked: modelData.language_code === menuState.selectedCode
                    readonly property bool large: dialog.isTablet

                    objectName: "subtitleRow_" + modelData.language_code
                    width: list.width
                    height: box.height + (large ? 12 : 8)

                    Rectangle {
                        id: box
                        width: parent.width
                        height: content.implicitHeight + 2 * content.anchors.topMargin
                        color: Theme.palette.bgColor2
                        radius: 8

                        RowLayout {
                            id: content
                            anchors.fill: parent
                            anchors.leftMargin: row.large ? 16 : 8
                            anchors.rightMargin: row.large ? 16 : 8
                            anchors.topMargin: row.large ? 12 : 8
                            anchors.bottomMargin: row.large ? 12 : 8
                            spacing: 0

                            TintedIcon {
                                objectName: "checkMark"
                                visible: row.marked
                                Layout.preferredWidth: row.large ? 24 : 20
                                Layout.preferredHeight: Layout.preferredWidth
                                Layout.rightMargin: row.large ? 16 : 12
                                source: "image://asset/check.svg"
                                color: Theme.palette.titleTextColor
                            }
                            Label {
                                objectName: "rowName"
                                text: row.isOff ? Tr.t("subtitles_off") : row.modelData.language_name_en
                                color: row.isOff || row.marked ? Theme.palette.titleTextColor
                                                               : Theme.palette.greyTextColor
                                font.weight: Font.Bold
                                font.pixelSize: row.large ? 16 : 14
                            }
                            Label {
                                objectName: "captionMarker"
                                visible: !row.isOff && row.modelData.isCaption === true
                                Layout.leftMargin: row.large ? 8 : 4
                                text: "[CC]"
                                color: row.marked ? Theme.palette.titleTextColor
                                                  : Theme.palette.greyTextColor
                                font.weight: Font.Bold
                                font.pixelSize: row.large ? 16 : 14
                            }
                            Item { Layout.fillWidth: true }
                        }

                        Clickable {
                            accessibleName: row.isOff ? Tr.t("subtitles_off") : row.modelData.language_name_en
                            onActivated: menuState.mark(row.modelData)
                        }
                    }
                }
            }
        }

        CaptionExportRow {
            objectName: "captionExportRow"
            Layout.fillWidth: true
            Layout.topMargin: dialog.maxDialogHeight * 0.03
            // Offered while captions are on screen.
            visible: dialog.captionJob !== null && dialog.captionJob.captions.length > 0
            captionJob: dialog.captionJob
            large: dialog.isTablet
        }
    }
}
