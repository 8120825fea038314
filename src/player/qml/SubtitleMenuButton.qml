import QtQuick
import QtQuick.Controls.Basic
import Velo.Shell

// A button row of the subtitle menu, in the look of its language rows.
Rectangle {
    id: button

    required property string label
    property bool large: false
    property string clickableName: ""

    signal activated()

    implicitWidth: text.implicitWidth + (large ? 32 : 16)
    implicitHeight: text.implicitHeight + (large ? 24 : 16)
    color: Theme.palette.bgColor2
    radius: 8

    Label {
        id: text
        anchors.centerIn: parent
        text: button.label
        color: Theme.palette.titleTextColor
        font.weight: Font.Bold
        font.pixelSize: button.large ? 16 : 14
    }

    Clickable {
        objectName: button.clickableName
        accessibleName: button.label
        onActivated: button.activated()
    }
}
