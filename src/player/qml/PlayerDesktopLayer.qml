import QtQuick
import Velo.Playback
import Velo.Player

// What a desktop player adds to the screen: keys, the mouse wheel, fullscreen, the key list and
// the screen saver held off while playing. The screen forwards its key presses to keyPressed().
Item {
    id: layer

    property VideoPlaybackComponent controller: null
    readonly property bool initialized: controller !== null && controller.initialized
    readonly property bool fullscreen: Window.visibility === Window.FullScreen
    readonly property alias adjustments: adjustments
    readonly property alias keyListShown: keyList.visible

    // Play/pause goes through the screen, which keeps the caption job's bookkeeping.
    signal playPauseRequested()
    signal leaveRequested()
    signal subtitleDelayRequested(int steps)

    property int _visibilityBeforeFullscreen: Window.Windowed

    function toggleFullscreen() {
        const window = Window.window
        if (!window)
            return
        if (fullscreen) {
            window.visibility = _visibilityBeforeFullscreen
        } else {
            _visibilityBeforeFullscreen = window.visibility
            window.visibility = Window.FullScreen
        }
    }

    // Escape closes the key list, then leaves fullscreen, and only then asks to leave.
    function handleEscape() {
        if (keyList.visible)
            keyList.visible = false
        else if (fullscreen)
            toggleFullscreen()
        else
            leaveRequested()
    }

    function keyPressed(event) {
        event.accepted = keys.handleKey(event.key, event.text)
    }

    // The player's window goes back to its size when the player is left.
    function restoreWindow() {
        if (fullscreen)
            toggleFullscreen()
    }

    PlaybackAdjustments {
        id: adjustments
        controller: layer.initialized ? layer.controller : null
    }

    PlayerKeys {
        id: keys
        controller: layer.controller
        adjustments: adjustments
        onPlayPauseRequested: layer.playPauseRequested()
        onFullscreenToggleRequested: layer.toggleFullscreen()
        onKeyListRequested: keyList.visible = !keyList.visible
        onSubtitleDelayRequested: steps => layer.subtitleDelayRequested(steps)
    }

    ScreenSaverInhibitor {
        active: layer.initialized && layer.controller.playing
    }

    WheelHandler {
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        onWheel: event => {
            if (event.angleDelta.y !== 0)
                adjustments.changeVolume(event.angleDelta.y > 0 ? 0.05 : -0.05)
        }
    }

    KeyListOverlay {
        id: keyList
        objectName: "keyList"
        anchors.centerIn: parent
        visible: false
    }
}
