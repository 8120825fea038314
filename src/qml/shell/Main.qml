import QtQuick
import QtQuick.Controls.Basic
import Velo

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
    color: Theme.color("bgColor")
    font.family: "Proxima Nova"
    locale: Qt.locale(Tr.locale)

    // True from the moment Home has replaced the splash screen.
    property bool homeShown: false

    QtObject {
        id: base
        readonly property bool dark: ThemeCubit.baseThemeDark
        property color window: dark ? "#121212" : "#FAFAFA"
        property color text: dark ? "#E6E1E5" : "#1C1B1F"
        property color field: dark ? "#1E1E1E" : "#FFFFFF"
        property color button: dark ? "#2C2C2C" : "#E0E0E0"
        property color mid: dark ? "#616161" : "#BDBDBD"
        property color shade: dark ? "#9E9E9E" : "#757575"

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
    palette.highlight: "#2196F3"
    palette.highlightedText: "#FFFFFF"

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
