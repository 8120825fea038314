import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velo.Captions
import Velo.Shell
import Velo.Player

// The part of the subtitle menu under the service languages: the text subtitle tracks of the file
// and the entry's subtitle files (tapping one marks it, like a language), "Open subtitle file…",
// the subtitle delay and the second line.
// A Column, not a layout: its rows come and go with the tracks while the menu is laid out.
Column {
    id: section

    property PlayerTracks tracks: null
    property SubtitleDialogState menuState: null
    property bool large: false

    signal openFileRequested()

    readonly property var sources: tracks ? tracks.sources : []
    readonly property var fileTracks: sources.filter(source => source.kind === "track")
    readonly property var files: sources.filter(source => source.kind === "file")

    // "English — Commentary", "English — film.mkv.en.srt", "Track 3".
    function sourceLabel(source) {
        const name = source.kind === "file" ? source.fileName : source.title
        if (source.kind === "off")
            return Tr.t("subtitles_off")
        if (source.kind === "service")
            return source.languageName + " [CC]"
        if (source.languageName !== "" && name !== "")
            return source.languageName + " \u2014 " + name
        if (source.languageName !== "" || name !== "")
            return source.languageName + name
        return Tr.t("track_number").arg(source.number)
    }

    spacing: large ? 12 : 8

    // Each source of a kind is listed after a title naming the kind.
    readonly property var listed: {
        const rows = []
        // Without the service's languages, "Off" is listed here.
        if (menuState !== null && menuState.listEmpty)
            rows.push({ source: { code: "off", kind: "off" } })
        if (fileTracks.length > 0)
            rows.push({ title: Tr.t("subtitle_tracks_in_file") })
        fileTracks.forEach(source => rows.push({ source: source }))
        if (files.length > 0)
            rows.push({ title: Tr.t("subtitle_files") })
        files.forEach(source => rows.push({ source: source }))
        return rows
    }

    function markSource(source) {
        const label = sourceLabel(source)
        menuState.mark({ language_code: source.code, language_name_en: label,
                         language_name_local: label, selected: false, isCaption: false })
    }

    Repeater {
        model: section.listed

        Item {
            id: entry
            required property var modelData
            readonly property bool isTitle: modelData.title !== undefined
            readonly property bool marked: !isTitle && section.menuState !== null
                                           && section.menuState.selectedCode === modelData.source.code
            objectName: isTitle ? "" : "subtitleSource_" + modelData.source.code
            width: section.width
            height: isTitle ? titleText.implicitHeight + (section.large ? 8 : 4)
                                    : rowContent.implicitHeight + (section.large ? 24 : 16)

            Label {
                id: titleText
                visible: entry.isTitle
                anchors.bottom: parent.bottom
                text: entry.isTitle ? entry.modelData.title : ""
                color: Theme.palette.greyTextColor
                font.weight: Font.DemiBold
                font.pixelSize: section.large ? 14 : 12
            }

            Rectangle {
                visible: !entry.isTitle
                anchors.fill: parent
                color: Theme.palette.bgColor2
                radius: 8

                RowLayout {
                    id: rowContent
                    anchors.fill: parent
                    anchors.leftMargin: section.large ? 16 : 8
                    anchors.rightMargin: section.large ? 16 : 8
                    spacing: 0

                    TintedIcon {
                        visible: entry.marked
                        Layout.preferredWidth: section.large ? 24 : 20
                        Layout.preferredHeight: Layout.preferredWidth
                        Layout.rightMargin: section.large ? 16 : 12
                        source: "image://asset/check.svg"
                        color: Theme.palette.titleTextColor
                    }
                    Label {
                        Layout.fillWidth: true
                        text: entry.isTitle ? "" : section.sourceLabel(entry.modelData.source)
                        elide: Text.ElideRight
                        color: entry.marked ? Theme.palette.titleTextColor
                                            : Theme.palette.greyTextColor
                        font.weight: Font.Bold
                        font.pixelSize: section.large ? 16 : 14
                    }
                }

                Clickable {
                    enabled: !entry.isTitle
                    accessibleName: entry.isTitle ? "" : section.sourceLabel(entry.modelData.source)
                    onActivated: section.markSource(entry.modelData.source)
                }
            }
        }
    }

    SubtitleMenuButton {
        width: section.width
        large: section.large
        clickableName: "openSubtitleFile"
        label: Tr.t("open_subtitle_file")
        onActivated: section.openFileRequested()
    }

    Label {
        topPadding: section.large ? 8 : 4
        text: Tr.t("subtitle_delay")
        color: Theme.palette.greyTextColor
        font.weight: Font.DemiBold
        font.pixelSize: section.large ? 14 : 12
    }
    RowLayout {
        width: section.width
        spacing: section.large ? 12 : 8

        SubtitleMenuButton {
            large: section.large
            clickableName: "subtitleEarlier"
            label: Tr.t("subtitle_earlier")
            onActivated: section.tracks.shiftDelay(-1)
        }
        Label {
            objectName: "subtitleDelayValue"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: Tr.t("seconds_value").arg(section.tracks ? section.tracks.delaySeconds : "0")
            color: Theme.palette.titleTextColor
            font.weight: Font.Bold
            font.pixelSize: section.large ? 16 : 14
        }
        SubtitleMenuButton {
            large: section.large
            clickableName: "subtitleLater"
            label: Tr.t("subtitle_later")
            onActivated: section.tracks.shiftDelay(1)
        }
    }

    Label {
        topPadding: section.large ? 8 : 4
        text: Tr.t("second_subtitle_line")
        color: Theme.palette.greyTextColor
        font.weight: Font.DemiBold
        font.pixelSize: section.large ? 14 : 12
    }
    ComboBox {
        id: secondLine
        objectName: "secondLineChoice"
        width: section.width
        readonly property var choices: [{ code: "", kind: "" }].concat(
            section.tracks ? section.tracks.secondLineSources : [])
        model: choices.map(choice => choice.code === "" ? Tr.t("second_line_none")
                                                         : section.sourceLabel(choice))
        currentIndex: Math.max(0, choices.findIndex(choice => section.tracks
                                                    && choice.code === section.tracks.secondaryCode))
        onActivated: index => section.tracks.chooseSecondary(choices[index].code)
    }
}
