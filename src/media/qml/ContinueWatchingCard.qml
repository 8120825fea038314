import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velo.Shell
import Velo.Player
import Velo.Media

// The large card of the entry seen most recently: its picture with the watched time over the
// corner, the title and a play button. The whole card plays the entry. It is the delegate of a
// library model's row: the row's roles are its required properties.
Rectangle {
    id: card

    required property var title
    required property var watch_time
    required property var isVideo
    required property var thumbnail
    property string watchedText
    // The stored caption languages' chips.
    property var captionChips: []
    property url imageSource
    readonly property bool wideLayout: ScreenScale.windowWidth > ScreenScale.w(600)
    readonly property real padding: ScreenScale.w(12)

    signal playRequested()

    color: Theme.palette.bgColor2
    radius: 16
    implicitHeight: content.implicitHeight + 2 * padding

    Clickable {
        accessibleName: Tr.t("continue_watching")
        objectName: "continueWatchingArea"
        onActivated: card.playRequested()
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: card.padding
        spacing: ScreenScale.h(12)

        VideoThumbnail {
            Layout.fillWidth: true
            Layout.preferredHeight: width * 9 / 16
            radius: 12
            source: card.imageSource

            Rectangle {
                x: ScreenScale.w(8)
                y: ScreenScale.w(8)
                width: watched.implicitWidth + ScreenScale.w(12)
                height: watched.implicitHeight + ScreenScale.w(6)
                radius: 6
                color: Qt.rgba(0, 0, 0, 0.6)

                Label {
                    id: watched
                    objectName: "watchedTime"
                    anchors.centerIn: parent
                    text: card.watchedText
                    color: "white"
                    font.weight: Font.Bold
                    font.pixelSize: ScreenScale.sp(12)
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: ScreenScale.w(12)

            ColumnLayout {
                Layout.fillWidth: true
                spacing: ScreenScale.h(4)

                Label {
                    Layout.fillWidth: true
                    text: Tr.t("continue_watching")
                    color: Theme.palette.greyTextColor
                    font.pixelSize: ScreenScale.textSize(15, 12)
                    horizontalAlignment: Text.AlignLeft
                }
                Label {
                    objectName: "continueWatchingTitle"
                    Layout.fillWidth: true
                    text: card.title ?? ""
                    color: Theme.palette.titleTextColor
                    font.pixelSize: ScreenScale.textSize(15, 12)
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
                CaptionChips {
                    objectName: "cardCaptionChips"
                    codes: card.captionChips
                }
            }

            ResponsivePlayButton {
                objectName: "continueWatchingPlay"
                Layout.alignment: Qt.AlignVCenter
                onClicked: card.playRequested()
            }
        }
    }
}
