import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Velo.Captions
import Velo.Shell
import Velo.Player

// Subtitle size and colour. A choice is reported at once through sizeChosen or colorChosen and the
// dialog stays open; the caller feeds the new values back into currentSize and currentColor, and
// the highlight follows. The close icon closes it without a result.
Dialog {
    id: dialog
    objectName: "subtitleSettingsDialog"

    property real currentSize
    property color currentColor

    signal sizeChosen(real size)
    signal colorChosen(color color)

    readonly property alias appearanceState: appearance
    readonly property Item _window: T.Overlay.overlay
    readonly property bool large: appearance.isTablet
    readonly property real edge: large ? 40 : 20
    readonly property real maxDialogWidth: Math.min(600, Math.max(300, (_window ? _window.width : 0)
                                                                         * (large ? 0.6 : 0.8)))
    readonly property real maxDialogHeight: Math.min(500, Math.max(300, (_window ? _window.height : 0)
                                                                          * (large ? 0.5 : 0.6)))

    parent: T.Overlay.overlay
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.max(280, Math.min(maxDialogWidth, parent.width - 2 * edge))
    height: Math.max(300, Math.min(maxDialogHeight, implicitHeight, parent.height - 2 * edge))
    x: (parent.width - width) / 2
    y: (parent.height - height) / 2
    leftPadding: large ? 20 : 16
    rightPadding: leftPadding
    topPadding: large ? 16 : 12
    bottomPadding: topPadding

    background: Rectangle {
        color: Theme.darkPalette.bgColor
        radius: 12
    }

    SubtitleSettingsState {
        id: appearance
        isTablet: dialog._window ? Math.min(dialog._window.width, dialog._window.height) >= 600 : false
    }

    ColorPickerDialog {
        id: picker
        objectName: "colorPickerDialog"
        onColorSelected: color => dialog.colorChosen(color)
    }

    component Panel: Rectangle {
        default property alias buttons: row.data
        Layout.fillWidth: true
        implicitHeight: row.implicitHeight + 12
        color: Theme.darkPalette.bgColor2
        radius: 8

        RowLayout {
            id: row
            anchors.fill: parent
            anchors.margins: 6
            spacing: dialog.large ? 16 : 12
        }
    }

    component ChoiceButton: Rectangle {
        id: choice
        property bool highlighted
        property alias iconSource: icon.source
        property alias iconColor: icon.color
        property real iconSize
        property real innerSpacing
        property string accessibleName
        signal tapped()

        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: iconSize + 2 * innerSpacing
        radius: 8
        color: highlighted ? Theme.darkPalette.lessGrayColor : Theme.darkPalette.grayColor

        TintedIcon {
            id: icon
            anchors.centerIn: parent
            width: choice.iconSize
            height: choice.iconSize
        }
        Clickable {
            accessibleName: choice.accessibleName
            focusRadius: choice.radius
            onActivated: choice.tapped()
        }
    }

    component SectionLabel: Label {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignLeft
        color: "white"
        font.family: "Proxima Nova"
        font.weight: Font.DemiBold
        font.pixelSize: dialog.large ? 16 : 12
    }

    contentItem: ColumnLayout {
        spacing: 0

        Item {
            Layout.fillWidth: true
            implicitHeight: Math.max(title.implicitHeight, closeIcon.height)

            Label {
                id: title
                anchors.centerIn: parent
                text: Tr.t("subtitle_settings")
                color: "white"
                font.family: "Proxima Nova"
                font.weight: Font.DemiBold
                font.pixelSize: dialog.large ? 20 : 16
            }
            IconButton {
                id: closeIcon
                objectName: "subtitleSettingsClose"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: dialog.large ? 30 : 24
                height: width
                source: "image://asset/close.svg"
                color: "white"
                accessibleName: "Close"
                onActivated: dialog.close()
            }
        }

        Item { Layout.preferredHeight: dialog.maxDialogHeight * 0.04 }
        SectionLabel { text: Tr.t("subtitle_size") }
        Item { Layout.preferredHeight: 8 }

        Panel {
            // A fixed count: a model that changed with the window size would rebuild the buttons
            // while the row is laying them out, and the layout would touch deleted items.
            Repeater {
                model: 3
                delegate: ChoiceButton {
                    required property int index
                    readonly property real size: [appearance.smallFontSize, appearance.mediumFontSize,
                                                  appearance.largeFontSize][index]
                    objectName: "sizeButton" + index
                    accessibleName: Tr.t("subtitle_size")
                    implicitHeight: dialog.large ? 50 : 40
                    iconSource: "image://asset/subtitle_size.svg"
                    iconColor: "transparent"
                    iconSize: (dialog.large ? 20 : 16) + 2 * index
                    highlighted: dialog.currentSize === size
                    onTapped: dialog.sizeChosen(size)
                }
            }
        }

        Item { Layout.preferredHeight: dialog.maxDialogHeight * 0.04 }
        SectionLabel { text: Tr.t("subtitle_color") }
        Item { Layout.preferredHeight: 8 }

        Panel {
            Repeater {
                model: appearance.presetColors
                delegate: ChoiceButton {
                    required property color modelData
                    required property int index
                    objectName: "colorButton" + index
                    accessibleName: Tr.t("subtitle_color")
                    iconSource: "image://asset/subtitle_size.svg"
                    iconColor: modelData
                    iconSize: dialog.large ? 24 : 20
                    innerSpacing: 12
                    highlighted: appearance.colorButtonFor(dialog.currentColor) === index
                    onTapped: dialog.colorChosen(modelData)
                }
            }
            ChoiceButton {
                objectName: "customColorButton"
                accessibleName: Tr.t("select_color")
                iconSource: "image://asset/custom_color.svg"
                iconColor: "transparent"
                iconSize: dialog.large ? 24 : 20
                innerSpacing: 12
                highlighted: appearance.colorButtonFor(dialog.currentColor)
                             === appearance.presetColors.length
                onTapped: picker.show()
            }
        }
    }
}
