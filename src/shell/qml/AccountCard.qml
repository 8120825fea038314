import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velo.Shell

// The account of the media service: the e-mail and the key sent with every request. The key field
// is masked unless the user shows it and always starts empty: a saved key never comes back to the
// screen. The line under the fields tells where the key is kept.
Rectangle {
    id: card
    objectName: "accountCard"

    property bool keyShown: false

    readonly property real textSize: ScreenScale.textSize(15, 13)
    readonly property string statusKey: account.keyPlace === AccountCardState.Keychain
                                        ? "account_saved_keychain"
                                        : account.keyPlace === AccountCardState.SettingsFile
                                          ? "account_saved_settings" : "account_no_key"

    color: Theme.palette.bgColor2
    radius: 16
    implicitHeight: column.implicitHeight + 2 * ScreenScale.h(20)

    AccountCardState {
        id: account
        onSaved: {
            keyField.text = ""
            card.keyShown = false
        }
        onForgotten: {
            keyField.text = ""
            emailField.text = ""
            card.keyShown = false
        }
    }

    ColumnLayout {
        id: column
        x: ScreenScale.w(20)
        y: ScreenScale.h(20)
        width: card.width - 2 * ScreenScale.w(20)
        spacing: 12

        Label {
            Layout.fillWidth: true
            text: Tr.t("account")
            horizontalAlignment: Text.AlignLeft
            color: Theme.palette.titleTextColor
            font.pixelSize: card.textSize
            font.weight: Font.Bold
        }
        CustomFormField {
            id: emailField
            objectName: "accountEmail"
            Layout.fillWidth: true
            hintText: Tr.t("account_email")
            keyboardType: "email"
            text: account.email
        }
        CustomFormField {
            id: keyField
            objectName: "accountKey"
            Layout.fillWidth: true
            hintText: account.keyPlace === AccountCardState.NoKey ? Tr.t("account_key")
                                                                  : Tr.t("account_key_kept")
            masked: !card.keyShown
            suffixIcon: showHideToggle
        }
        Label {
            objectName: "accountStatus"
            Layout.fillWidth: true
            text: Tr.t(card.statusKey)
            horizontalAlignment: Text.AlignLeft
            color: Theme.palette.greyTextColor
            font.pixelSize: card.textSize
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "accountFailure"
            Layout.fillWidth: true
            visible: account.failure !== ""
            text: account.failure
            horizontalAlignment: Text.AlignLeft
            color: Theme.palette.titleTextColor
            font.pixelSize: card.textSize
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "accountPlainTextNote"
            Layout.fillWidth: true
            visible: account.keyPlace === AccountCardState.SettingsFile
            text: Tr.t("account_no_keychain")
            horizontalAlignment: Text.AlignLeft
            color: Theme.palette.greyTextColor
            font.pixelSize: card.textSize
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            CustomCupertinoButton {
                objectName: "accountSave"
                Layout.fillWidth: true
                Layout.preferredHeight: 44
                label: Tr.t("account_save")
                onPressed: account.save(emailField.text, keyField.text)
            }
            CustomCupertinoButton {
                objectName: "accountForget"
                Layout.fillWidth: true
                Layout.preferredHeight: 44
                label: Tr.t("account_forget")
                color: Theme.palette.greyButtonColor
                textColor: Theme.palette.titleTextColor
                onPressed: account.forget()
            }
        }
    }

    Component {
        id: showHideToggle

        Label {
            objectName: "accountKeyToggle"
            text: card.keyShown ? Tr.t("account_hide_key") : Tr.t("account_show_key")
            color: Theme.palette.primaryColor
            font.pixelSize: card.textSize
            font.weight: Font.DemiBold
            leftPadding: 8
            rightPadding: 8
            activeFocusOnTab: true

            function toggle() {
                card.keyShown = !card.keyShown
            }

            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: toggle()
            Keys.onSpacePressed: toggle()
            Keys.onReturnPressed: toggle()
            Keys.onEnterPressed: toggle()

            FocusRing {
                cornerRadius: 4
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: parent.toggle()
            }
        }
    }
}
