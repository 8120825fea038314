import QtQuick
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

    // The cinema tab arrives with the media library; its page is kept empty until then.
    Component {
        id: cinemaPage
        Item {
            objectName: "cinemaPage"
            property bool isVisible: TabsCubit.state === 1
        }
    }

    Component {
        id: settingsTabPage
        SettingsTab {}
    }
}
