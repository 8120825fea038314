import QtQuick
import Velo.Shell

// An icon that is a button: a TintedIcon reached by the keyboard, the pointer and assistive tools
// alike (Clickable), announced as `name`. `hitMargin` widens the clickable area beyond the icon.
TintedIcon {
    id: button

    required property string name
    property real hitMargin: 0

    signal activated()

    Clickable {
        anchors.margins: -button.hitMargin
        name: button.name
        onActivated: button.activated()
    }
}
