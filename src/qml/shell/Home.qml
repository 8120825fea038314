import QtQuick
import QtQuick.Controls.Basic
import Velo

// The three tab pages side by side, moved only by TabsCubit's page controller (never by swipe,
// wheel or drag), above the tab bar. The settings page is dropped when more than one page away
// from the view.
Rectangle {
    id: home
    objectName: "home"
    color: Theme.color("bgColor")

    Item {
        id: pages
        objectName: "homePages"
        anchors.top: parent.top
        anchors.bottom: bar.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, ScreenScale.maxWidth)
        clip: true

        readonly property real position: TabsCubit.pageController.page

        Repeater {
            model: [homeTabPage, cinemaPage, settingsTabPage]

            Loader {
                required property int index
                required property var modelData
                readonly property real offset: index - pages.position

                objectName: "page" + index
                x: (pages.LayoutMirroring.enabled ? -offset : offset) * pages.width
                width: pages.width
                height: pages.height
                // Home and cinema are kept once built, so a download or a scroll position
                // survives a visit to the settings.
                active: index < 2 || Math.abs(offset) < 2
                visible: Math.abs(offset) < 1
                sourceComponent: modelData
            }
        }
    }

    // Snack bars rise above the tab bar instead of covering it.
    readonly property real snackBarInset: bar.height

    // Ctrl+1, Ctrl+2 and Ctrl+3 pick the tabs while Home is the screen on top.
    Repeater {
        model: 3
        Item {
            required property int index
            Shortcut {
                sequence: "Ctrl+" + (index + 1)
                enabled: home.StackView.status === StackView.Active
                onActivated: TabsCubit.controlTab(index)
            }
        }
    }

    BottomNavBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }

    Component {
        id: homeTabPage
        HomeTab {}
    }

    Component {
        id: cinemaPage
        CinemaTab {
            isVisible: TabsCubit.state === 1
        }
    }

    Component {
        id: settingsTabPage
        SettingsTab {}
    }
}
