import QtQuick
import QtQuick.Controls.Basic
import Velo.Shell
import Velo.Media

// The application frame: base theme for the toolkit's controls, the window-wide scaling and
// mirroring, the screen stack (splash, then Home, then pushed screens) and the message host.
ApplicationWindow {
    id: window
    objectName: "mainWindow"
    width: 1280
    height: 800
    minimumWidth: 320
    minimumHeight: 480
    visible: true
    title: "Velo"
    color: Theme.palette.bgColor
    font.family: "Proxima Nova"
    locale: Qt.locale(Tr.locale)

    // True from the moment Home has replaced the splash screen.
    property bool homeShown: false

    QtObject {
        id: base
        property color window: Theme.framePalette.frameWindowColor
        property color text: Theme.framePalette.frameTextColor
        property color field: Theme.framePalette.frameFieldColor
        property color button: Theme.framePalette.frameButtonColor
        property color mid: Theme.framePalette.frameMidColor
        property color shade: Theme.framePalette.frameShadeColor

        Behavior on window { ColorAnimation { duration: ThemeCubit.animationDuration } }
        Behavior on text { ColorAnimation { duration: ThemeCubit.animationDuration } }
        Behavior on field { ColorAnimation { duration: ThemeCubit.animationDuration } }
        Behavior on button { ColorAnimation { duration: ThemeCubit.animationDuration } }
        Behavior on mid { ColorAnimation { duration: ThemeCubit.animationDuration } }
        Behavior on shade { ColorAnimation { duration: ThemeCubit.animationDuration } }
    }

    palette.window: base.window
    palette.windowText: base.text
    palette.base: base.field
    palette.text: base.text
    palette.button: base.button
    palette.buttonText: base.text
    palette.mid: base.mid
    palette.dark: base.shade
    palette.placeholderText: base.shade
    palette.highlight: Theme.palette.highlightColor
    palette.highlightedText: Theme.palette.onAccentColor

    Binding {
        target: ScreenScale
        property: "windowWidth"
        value: window.width
    }
    Binding {
        target: ScreenScale
        property: "windowHeight"
        value: window.height
    }

    Item {
        id: root
        objectName: "root"
        anchors.fill: parent
        LayoutMirroring.enabled: Tr.rightToLeft
        LayoutMirroring.childrenInherit: true

        StackView {
            id: stack
            objectName: "stack"
            anchors.fill: parent
            initialItem: splashComponent

            // Pushed screens slide in from the right and leave to the right; the screen below
            // moves a third of the way along.
            pushEnter: Transition {
                NumberAnimation { property: "x"; from: stack.width; to: 0; duration: 400; easing.type: Easing.OutCubic }
            }
            pushExit: Transition {
                NumberAnimation { property: "x"; from: 0; to: -stack.width / 3; duration: 400; easing.type: Easing.OutCubic }
            }
            popEnter: Transition {
                NumberAnimation { property: "x"; from: -stack.width / 3; to: 0; duration: 400; easing.type: Easing.OutCubic }
            }
            popExit: Transition {
                NumberAnimation { property: "x"; from: 0; to: stack.width; duration: 400; easing.type: Easing.OutCubic }
            }
        }

        SnackBarHost {
            anchors.fill: parent
            bottomInset: stack.currentItem?.snackBarInset ?? 0
        }

        WaitingDialogHost {}

        ExternalFilesHost {
            ready: window.homeShown
        }
    }

    MediaPickerHost {}

    Component {
        id: splashComponent
        SplashScreen {
            onPreferencesReady: {
                stack.replace(null, homeComponent)
                window.homeShown = true
            }
        }
    }

    Component {
        id: homeComponent
        Home {}
    }

    Connections {
        target: NavigationManager
        function onPushRequested(screen, properties) {
            stack.push(screen, properties)
        }
        function onPopRequested() {
            // Home stays: only screens pushed on top of it leave.
            if (stack.depth > 1)
                stack.pop()
        }
    }
}
