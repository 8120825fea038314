import QtQuick
import QtQuick.Controls.Basic
import Velo.Shell

// The three tab pages side by side, moved only by TabsCubit's page controller (never by swipe,
// wheel or drag), above the tab bar. The settings page is dropped when more than one page away
// from the view.
Rectangle {
    id: home
    objectName: "home"
    color: Theme.palette.bgColor

    Item {
        id: pages
        objectName: "homePages"
        anchors.top: parent.top
        anchors.bottom: bar.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, ScreenScale.maxWidth)
        clip: true

        readonly property real position: TabsCubit.pageController.page

        // Pages load by address, so start-up compiles none of the views of a page not yet
        // approached.
        Repeater {
            model: ["HomeTab.qml", "Media/CinemaTab.qml", "Shell/SettingsTab.qml"]

            Loader {
                id: page
                required property int index
                required property string modelData
                readonly property real offset: index - pages.position
                // A page is built when chosen or while it slides in; the settings page one
                // page ahead. Home and cinema are kept once built, so a download or a scroll
                // position survives a visit to the settings.
                readonly property bool approached: TabsCubit.state === index
                                                   || Math.abs(offset) < (index === 2 ? 2 : 1)
                property bool kept: false

                objectName: "page" + index
                x: (pages.LayoutMirroring.enabled ? -offset : offset) * pages.width
                width: pages.width
                height: pages.height
                active: kept || approached
                visible: Math.abs(offset) < 1
                source: Qt.resolvedUrl(modelData)

                Binding on kept {
                    when: page.index < 2 && page.approached
                    value: true
                    restoreMode: Binding.RestoreNone
                }

                Binding {
                    when: page.index === 1 && page.item !== null
                    target: page.item
                    property: "isVisible"
                    value: TabsCubit.state === 1
                }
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
}
