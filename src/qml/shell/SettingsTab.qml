import QtQuick
import QtQuick.Controls.Basic
import Velo

// The third page: the about card and the rows for language, appearance, feedback and contact.
Item {
    id: tab
    objectName: "settingsTab"

    SettingsTabState {
        id: settingsState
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

        Column {
            id: column
            width: flickable.width
            topPadding: 48
            bottomPadding: 48

            Label {
                objectName: "settingsTitle"
                width: parent.width
                text: Tr.t("settings")
                color: Theme.color("titleTextColor")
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
                    icon: "qrc:/assets/language-svgrepo-com.svg"
                    onActivated: {
                        tab.dropFocus()
                        languageSheet.open()
                    }
                }
                SettingsRow {
                    objectName: "appearanceRow"
                    width: parent.width
                    labelKey: "appearance"
                    icon: "qrc:/assets/moon.svg"
                    onActivated: {
                        tab.dropFocus()
                        appearanceSheet.open()
                    }
                }
                SettingsRow {
                    objectName: "feedbackRow"
                    width: parent.width
                    labelKey: "send_feedback"
                    icon: "qrc:/assets/feedback-icon.svg"
                    onActivated: settingsState.openFeedbackPage()
                }
                SettingsRow {
                    objectName: "contactRow"
                    width: parent.width
                    labelKey: "contact_us"
                    icon: "qrc:/assets/contact_icon.svg"
                    onActivated: {
                        tab.dropFocus()
                        settingsState.openContactPage()
                    }
                }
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
