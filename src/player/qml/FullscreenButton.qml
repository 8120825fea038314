import QtQuick
import Velo.Shell
import Velo.Player

// The fullscreen button of the bottom bar.
IconButton {
    id: button

    property bool fullscreen: false

    signal toggled()

    color: "white"
    source: fullscreen ? "image://asset/fullscreen_exit.svg" : "image://asset/fullscreen.svg"
    accessibleName: Tr.t("player_key_fullscreen")
    onActivated: button.toggled()
}
