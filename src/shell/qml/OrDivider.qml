import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velo.Shell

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
            color: Theme.palette.primaryColor
        }
        Label {
            id: word
            objectName: "orWord"
            text: Tr.t("or")
            color: Theme.palette.primaryColor
            font.pixelSize: ScreenScale.sp(13)
            font.weight: Font.Medium
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.rightMargin: 8
            implicitHeight: 2
            color: Theme.palette.primaryColor
        }
    }
}
