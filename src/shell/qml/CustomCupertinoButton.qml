import QtQuick
import QtQuick.Controls.Basic
import Velo.Shell

// A filled button with rounded corners. Its default height (and minimum width) is 62 h in a wide
// window and 52 h in a narrow one; setting `height` replaces it. While disabled it is grey and
// ignores presses; otherwise it fades while pressed and emits pressed() on release.
Item {
    id: button

    property string label
    property bool isDisabled: false
    property color color: Theme.palette.primaryColor
    property color textColor: Theme.palette.onAccentColor
    property real fontSize: ScreenScale.textSize(12, 15)

    signal pressed()

    implicitHeight: ScreenScale.wide ? ScreenScale.h(62) : ScreenScale.h(52)
    implicitWidth: Math.max(caption.implicitWidth, height)
    activeFocusOnTab: !isDisabled
    opacity: mouse.pressed ? 0.4 : 1

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: activate()

    function activate() {
        if (!isDisabled)
            pressed()
    }

    Keys.onSpacePressed: activate()
    Keys.onReturnPressed: activate()
    Keys.onEnterPressed: activate()

    FocusRing {}

    Rectangle {
        objectName: "buttonFill"
        anchors.fill: parent
        radius: 16
        color: button.isDisabled ? Theme.framePalette.disabledButtonColor : button.color
    }

    Label {
        id: caption
        anchors.fill: parent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        text: button.label
        color: button.textColor
        font.family: "ProximaNova"
        font.weight: Font.DemiBold
        font.pixelSize: button.fontSize
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        enabled: !button.isDisabled
        cursorShape: Qt.PointingHandCursor
        onClicked: button.activate()
    }
}
