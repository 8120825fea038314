import QtQuick
import QtQuick.Controls.Basic
import Velo.Shell

// The third page: the about card and the rows for language, appearance, feedback and contact.
Item {
    id: tab
    objectName: "settingsTab"

    readonly property real sideMargin: 32

    SettingsTabState {
        id: settingsState
    }

    // Scrolls the page so that a control reached by the keyboard is fully in view.
    readonly property Item focusedItem: Window.activeFocusItem
    onFocusedItemChanged: {
        let at = focusedItem
        while (at && at !== column)
            at = at.parent
        if (!at)
            return
        const top = focusedItem.mapToItem(column, 0, 0).y
        const bottom = top + focusedItem.height
        const margin = 16
        if (top - margin < flickable.contentY)
            flickable.contentY = Math.max(0, top - margin)
        else if (bottom + margin > flickable.contentY + flickable.height)
            flickable.contentY = Math.min(flickable.contentHeight - flickable.height,
                                          bottom + margin - flickable.height)
    }

    // Moves the keyboard focus away from any field before a sheet or a browser opens.
    function dropFocus() {
        tab.forceActiveFocus()
    }

    Flickable {
        id: flickable
        objectName: "settingsFlickable"
        anchors.fill: parent
        clip: true
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: column.implicitHeight

        onContentYChanged: settingsState.showScrollbar()

        ScrollBar.vertical: ThinScrollBar {
            objectName: "settingsScrollBar"
            forceVisible: settingsState.scrollbarVisible
        }

        // The side margins keep every card clear of the scroll thumb (8 wide, 8 from the edge).
        Column {
            id: column
            x: tab.sideMargin
            width: flickable.width - 2 * tab.sideMargin
            topPadding: 48
            bottomPadding: 48

            Label {
                objectName: "settingsTitle"
                width: parent.width
                text: Tr.t("settings")
                horizontalAlignment: Text.AlignLeft
                color: Theme.palette.titleTextColor
                font.pixelSize: ScreenScale.headingFontSize
                font.weight: Font.Bold
            }
            Item { width: 1; height: 24 }
            AboutCard {
                width: parent.width
                version: settingsState.appVersion
            }
            Item { width: 1; height: ScreenScale.h(20) }
            Column {
                width: parent.width
                spacing: ScreenScale.h(8)

                SettingsRow {
                    objectName: "languagesRow"
                    width: parent.width
                    labelKey: "Languages"
                    icon: "image://asset/language-svgrepo-com.svg"
                    onActivated: {
                        tab.dropFocus()
                        languageSheet.open()
                    }
                }
                SettingsRow {
                    objectName: "appearanceRow"
                    width: parent.width
                    labelKey: "appearance"
                    icon: "image://asset/moon.svg"
                    onActivated: {
                        tab.dropFocus()
                        appearanceSheet.open()
                    }
                }
                SettingsRow {
                    objectName: "feedbackRow"
                    width: parent.width
                    labelKey: "send_feedback"
                    icon: "image://asset/feedback-icon.svg"
                    onActivated: settingsState.openFeedbackPage()
                }
                SettingsRow {
                    objectName: "contactRow"
                    width: parent.width
                    labelKey: "contact_us"
                    icon: "image://asset/contact_icon.svg"
                    onActivated: {
                        tab.dropFocus()
                        settingsState.openContactPage()
                    }
                }
            }
            Item { width: 1; height: ScreenScale.h(20) }
            AccountCard {
                width: parent.width
            }
        }
    }

    AppearanceSheet {
        id: appearanceSheet
    }

    LanguageSheet {
        id: languageSheet
    }
}
