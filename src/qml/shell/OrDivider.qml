import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velo

// A line, the word "or", and another line, in the accent colour.
Item {
    implicitHeight: word.implicitHeight

    RowLayout {
        anchors.fill: parent
        spacing: 8

        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 8
            implicitHeight: 2
            color: Theme.accent
        }
        Label {
            id: word
            objectName: "orWord"
            text: Tr.t("or")
            color: Theme.accent
            font.pixelSize: ScreenScale.sp(13)
            font.weight: Font.Medium
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.rightMargin: 8
            implicitHeight: 2
            color: Theme.accent
        }
    }
}
