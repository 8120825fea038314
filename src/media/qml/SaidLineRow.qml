import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velo.Shell
import Velo.Media

// One line found in the library's captions: the entry's picture and title, the time and language
// of the line, and the line with the searched words highlighted. A tap opens the entry there.
Rectangle {
    id: row

    required property int index
    required property var title
    required property string timeText
    required property string language
    property url imageSource
    property string richText
    // Chosen with the arrow keys from the search field.
    property bool current: false

    signal playRequested(int index)

    color: Theme.palette.bgColor2
    radius: 12
    border.width: current ? 2 : 0
    border.color: Theme.palette.primaryColor
    implicitHeight: Math.max(picture.height, texts.implicitHeight) + 2 * ScreenScale.w(8)

    Clickable {
        accessibleName: (row.title ?? "") + " " + row.timeText
        objectName: "saidLineArea"
        onActivated: row.playRequested(row.index)
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: ScreenScale.w(8)
        spacing: ScreenScale.w(12)

        VideoThumbnail {
            id: picture
            Layout.alignment: Qt.AlignVCenter
            Layout.preferredWidth: ScreenScale.w(80)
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
                objectName: "saidLineText"
                Layout.fillWidth: true
                text: row.richText
                textFormat: Text.StyledText
                color: Theme.palette.titleTextColor
                font.pixelSize: ScreenScale.sp(14)
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
            Label {
                objectName: "saidLineSource"
                Layout.fillWidth: true
                text: (row.title ?? "") + "  ·  " + row.timeText + "  ·  " + row.language
                color: Theme.palette.greyTextColor
                font.pixelSize: ScreenScale.sp(12)
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
        }
    }
}
