import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Velo.Captions
import Velo.Shell

// "Search in this video": type, see the matching lines of the media's stored captions with their
// times, and jump to one (the dialog then closes). Arrows move through the lines, Enter jumps.
Dialog {
    id: dialog
    objectName: "captionSearchDialog"

    // Milliseconds.
    signal jumpRequested(real position)

    property int currentLine: -1
    readonly property Item _window: T.Overlay.overlay

    // `medias`: what the captions and subtitle files are indexed under.
    function show(medias) {
        searchState.medias = medias
        searchState.search(bar.text)
        open()
        bar.field.forceActiveFocus()
    }

    function jump(index) {
        const line = searchState.lines[index]
        if (!line)
            return
        close()
        jumpRequested(line.startMs)
    }

    parent: T.Overlay.overlay
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.max(280, Math.min(600, parent.width - 40))
    height: Math.max(280, Math.min(500, parent.height - 40))
    x: (parent.width - width) / 2
    y: (parent.height - height) / 2
    padding: 20

    background: Rectangle {
        color: Theme.palette.extraDarkColor
        radius: 12
    }

    CaptionSearchState {
        id: searchState
        onLinesChanged: dialog.currentLine = -1
    }

    contentItem: ColumnLayout {
        spacing: 12

        Label {
            Layout.fillWidth: true
            text: Tr.t("search_in_video")
            horizontalAlignment: Text.AlignHCenter
            color: Theme.palette.titleTextColor
            font.weight: Font.DemiBold
            font.pixelSize: 16
        }

        ThemedSearchBar {
            id: bar
            Layout.fillWidth: true
            hintText: Tr.t("search")
            onChanged: text => searchState.search(text)
            Keys.onDownPressed: dialog.currentLine = Math.min(searchState.lines.length - 1,
                                                              dialog.currentLine + 1)
            Keys.onUpPressed: dialog.currentLine = Math.max(0, dialog.currentLine - 1)
            Connections {
                target: bar.field
                function onAccepted() {
                    dialog.jump(Math.max(0, dialog.currentLine))
                }
            }
        }

        Label {
            objectName: "captionSearchNoMatch"
            Layout.fillWidth: true
            visible: bar.text.trim() !== "" && searchState.lines.length === 0
            text: Tr.t("no_lines_found")
            horizontalAlignment: Text.AlignHCenter
            color: Theme.palette.greyTextColor
        }

        ListView {
            id: lines
            objectName: "captionSearchLines"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 6
            model: searchState.lines
            currentIndex: dialog.currentLine

            delegate: Rectangle {
                id: lineRow
                required property var modelData
                required property int index
                width: ListView.view.width
                implicitHeight: lineTexts.implicitHeight + 16
                radius: 8
                color: Theme.palette.bgColor2
                border.width: index === dialog.currentLine ? 2 : 0
                border.color: Theme.palette.primaryColor

                Clickable {
                    objectName: "captionSearchLine"
                    accessibleName: lineRow.modelData.timeText + " " + lineRow.modelData.text
                    onActivated: dialog.jump(lineRow.index)
                }

                RowLayout {
                    id: lineTexts
                    anchors.fill: parent
                    anchors.margins: 8
                    spacing: 12
                    Label {
                        text: lineRow.modelData.timeText + "  " + lineRow.modelData.language
                        color: Theme.palette.greyTextColor
                        font.pixelSize: 13
                    }
                    Label {
                        Layout.fillWidth: true
                        text: searchState.highlighted(lineRow.modelData.text,
                                                      Theme.palette.primaryColor)
                        textFormat: Text.StyledText
                        wrapMode: Text.Wrap
                        color: Theme.palette.titleTextColor
                        font.pixelSize: 14
                        horizontalAlignment: Text.AlignLeft
                    }
                }
            }
        }
    }
}
