import QtQuick
import Velo.Shell

// An icon that is a button: a TintedIcon that the keyboard, the pointer and assistive tools reach
// alike (Clickable), announced as `accessibleName`.
TintedIcon {
    id: button

    required property string accessibleName

    signal activated()

    Clickable {
        accessibleName: button.accessibleName
        onActivated: button.activated()
    }
}
