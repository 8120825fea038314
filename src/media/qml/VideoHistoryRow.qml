import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velo.Shell
import Velo.Media

// One entry of the cinema list: thumbnail, title, length and a delete button. A tap anywhere
// else on the row plays the entry. The caller chooses the picture and writes the length.
Rectangle {
    id: row

    required property int index
    required property var title
    required property var duration
    required property var path
    required property var thumbnail
    required property var isVideo
    property real availableWidth: width
    property url imageSource
    property string lengthText
    // Chosen with the arrow keys from the search field.
    property bool current: false
    // The stored caption languages' chips.
    property var captionChips: []
    // The delete glyph's red, drawn nowhere else.
    readonly property color deleteIconColor: "#F44336"

    readonly property bool wideLayout: availableWidth > ScreenScale.w(600)
    readonly property real padding: ScreenScale.w(8)

    signal playRequested(int index)
    signal deleteRequested(string path)

    color: Theme.palette.bgColor2
    radius: 12
    border.width: current ? 2 : 0
    border.color: Theme.palette.primaryColor
    implicitHeight: Math.max(picture.height, texts.implicitHeight) + 2 * padding

    Clickable {
        accessibleName: row.title ?? ""
        objectName: "rowArea"
        onActivated: row.playRequested(row.index)
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: row.padding
        spacing: ScreenScale.w(12)

        VideoThumbnail {
            id: picture
            Layout.alignment: Qt.AlignVCenter
            Layout.preferredWidth: Math.max(ScreenScale.w(60), Math.min(ScreenScale.w(120),
                                            row.availableWidth * (row.wideLayout ? 0.2 : 0.25)))
            Layout.preferredHeight: Layout.preferredWidth * 9 / 16
            radius: 8
            source: row.imageSource
        }

        ColumnLayout {
            id: texts
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: ScreenScale.h(4)

            Label {
                objectName: "rowTitle"
                Layout.fillWidth: true
                text: row.title === undefined || row.title === null ? "" : row.title
                color: Theme.palette.titleTextColor
                font.pixelSize: ScreenScale.sp(14)
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
            Label {
                objectName: "rowLength"
                Layout.fillWidth: true
                text: row.lengthText
                color: Theme.palette.greyTextColor
                font.pixelSize: ScreenScale.sp(12)
                horizontalAlignment: Text.AlignLeft
            }
            CaptionChips {
                objectName: "rowCaptionChips"
                codes: row.captionChips
            }
        }

        ToolButton {
            objectName: "deleteButton"
            Layout.alignment: Qt.AlignVCenter
            Accessible.name: "Delete"
            display: AbstractButton.IconOnly
            icon.source: "image://asset/delete.svg"
            icon.color: row.deleteIconColor
            icon.width: ScreenScale.h(24)
            icon.height: ScreenScale.h(24)
            onClicked: row.deleteRequested(row.path)
            background: null
        }
    }
}
