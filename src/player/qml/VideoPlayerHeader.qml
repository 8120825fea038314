import QtQuick
import QtQuick.Shapes
import Velo.Shell
import Velo.Player

// The player's top row: back, title, subtitles and caption-size icons.
Item {
    id: header

    property string title
    property bool subtitlesEnabled: false

    signal back()
    signal subtitleTap()
    signal captionSizeTap()

    readonly property bool large: PlayerChrome.isLargeLayout(Math.min(Window.width, Window.height))

    implicitHeight: row.implicitHeight

    Row {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter

        Item {
            id: backIcon
            objectName: "backIcon"
            width: header.large ? 40 : 30
            height: width

            Shape {
                anchors.fill: parent
                ShapePath {
                    strokeColor: "white"
                    strokeWidth: backIcon.width / 10
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    joinStyle: ShapePath.RoundJoin
                    startX: backIcon.width * 0.62; startY: backIcon.height * 0.22
                    PathLine { x: backIcon.width * 0.34; y: backIcon.height * 0.5 }
                    PathLine { x: backIcon.width * 0.62; y: backIcon.height * 0.78 }
                }
            }

            Clickable {
                accessibleName: "Back"
                onActivated: header.back()
            }
        }

        Text {
            width: row.width - backIcon.width - titleGap.width - subtitlesIcon.width
                   - 2 * sizeGap.width - captionSizeIcon.width
            anchors.verticalCenter: parent.verticalCenter
            text: header.title
            color: "white"
            font.family: "Proxima Nova"
            font.weight: 600
            font.pixelSize: header.large ? 20 : 16
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        Item { id: titleGap; width: header.large ? 20 : 16; height: 1 }

        IconButton {
            id: subtitlesIcon
            objectName: "subtitlesIcon"
            anchors.verticalCenter: parent.verticalCenter
            width: header.large ? 40 : 30
            height: width
            color: "white"
            source: header.subtitlesEnabled ? "image://asset/subtitles-fill.svg"
                                            : "image://asset/subtitles.svg"
            accessibleName: Tr.t("subtitles")
            onActivated: header.subtitleTap()
        }

        Item { id: sizeGap; width: header.large ? 40 : 32; height: 1 }

        Image {
            id: captionSizeIcon
            objectName: "captionSizeIcon"
            anchors.verticalCenter: parent.verticalCenter
            width: header.large ? 40 : 30
            height: width
            sourceSize.width: width
            sourceSize.height: height
            fillMode: Image.PreserveAspectFit
            source: "image://asset/subtitle_size.svg"

            Clickable {
                accessibleName: Tr.t("subtitle_settings")
                onActivated: header.captionSizeTap()
            }
        }

        Item { width: sizeGap.width; height: 1 }
    }
}
