import QtQuick
import Velo.Core
import Velo.Shell

// The first screen: only the background, until the preferences store is open.
Rectangle {
    id: splash
    objectName: "splashScreen"
    color: Theme.palette.bgColor

    signal preferencesReady()

    property bool handedOver: false

    function handOverWhenReady() {
        if (handedOver || !PreferencesStore.ready)
            return
        handedOver = true
        preferencesReady()
    }

    // The stack view cannot replace its initial item while building it: wait one turn.
    Component.onCompleted: Qt.callLater(handOverWhenReady)

    Connections {
        target: PreferencesStore
        function onReadyChanged() {
            splash.handOverWhenReady()
        }
    }
}
