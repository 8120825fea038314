import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Velo.Captions
import Velo.Shell
import Velo.Player

// Composes a subtitle colour from hue, saturation, lightness and opacity, previewed on a sample
// subtitle. "Select color" reports it through colorSelected and closes; any other way of closing
// reports nothing. Every opening starts from the same light blue.
Dialog {
    id: picker
    objectName: "colorPickerDialog"

    signal colorSelected(color color)

    property color composed
    property bool _starting: false
    readonly property Item _window: T.Overlay.overlay
    readonly property bool large: _window ? Math.min(_window.width, _window.height) >= 600 : false
    readonly property real edge: large ? 40 : 20
    readonly property real rowHeight: large ? 35 : 30
    readonly property real maxDialogWidth: Math.min(600, Math.max(300, (_window ? _window.width : 0)
                                                                         * (large ? 0.6 : 0.8)))
    readonly property real maxDialogHeight: Math.min(500, Math.max(300, (_window ? _window.height : 0)
                                                                          * (large ? 0.6 : 0.5)))

    function show() {
        const start = appearance.pickerStartColor
        _starting = true
        hueSlider.value = start.hslHue
        saturationSlider.value = start.hslSaturation
        lightnessSlider.value = start.hslLightness
        alphaSlider.value = start.a
        _starting = false
        composed = start
        open()
    }

    // The sliders' values round-trip through HSL; the start colour is kept exactly until one moves.
    function _compose() {
        if (!_starting)
            composed = Qt.hsla(hueSlider.value, saturationSlider.value, lightnessSlider.value,
                               alphaSlider.value)
    }

    parent: T.Overlay.overlay
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.max(280, Math.min(maxDialogWidth, parent.width - 2 * edge))
    height: Math.max(300, Math.min(maxDialogHeight, implicitHeight, parent.height - 2 * edge))
    x: (parent.width - width) / 2
    y: (parent.height - height) / 2
    padding: large ? 20 : 16

    background: Rectangle {
        color: Theme.darkPalette.bgColor
        radius: 12
    }

    SubtitleSettingsState {
        id: appearance
    }

    component ChannelSlider: Slider {
        id: slider
        property string letter
        property alias track: trackFill.gradient
        objectName: "slider" + letter
        Layout.fillWidth: true
        Layout.preferredHeight: picker.rowHeight
        from: 0
        to: 1
        leftPadding: label.width + 8
        live: true
        onValueChanged: picker._compose()

        Label {
            id: label
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: slider.letter
            color: "white"
            font.pixelSize: picker.large ? 16 : 12
        }
        background: Rectangle {
            x: slider.leftPadding
            y: (slider.height - height) / 2
            width: slider.availableWidth
            height: 10
            radius: 5
            color: Theme.darkPalette.grayColor

            Rectangle {
                id: trackFill
                anchors.fill: parent
                radius: parent.radius
                border.color: Theme.darkPalette.lessGrayColor
                gradient: Gradient { orientation: Gradient.Horizontal }
            }
        }
        handle: Rectangle {
            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
            y: (slider.height - height) / 2
            width: 18
            height: 18
            radius: 9
            color: "white"
            border.color: Theme.darkPalette.bgColor2
            border.width: 2
        }
    }

    contentItem: ColumnLayout {
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: sample.implicitHeight + 14
            color: Theme.darkPalette.grayColor
            radius: 16

            Label {
                id: sample
                objectName: "sampleSubtitle"
                anchors.centerIn: parent
                width: parent.width - 16
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: Tr.t("subtitle_example")
                color: picker.composed
                font.pixelSize: picker.large ? 18 : 14
            }
        }

        Item { Layout.preferredHeight: picker.maxDialogHeight * 0.02 }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 8

            ColumnLayout {
                Layout.alignment: Qt.AlignVCenter
                spacing: 0
                Repeater {
                    model: ["picker_icon1", "picker_icon2", "moon", "picker_icon3"]
                    delegate: Item {
                        required property string modelData
                        implicitWidth: picker.large ? 24 : 20
                        implicitHeight: picker.rowHeight
                        TintedIcon {
                            anchors.centerIn: parent
                            width: parent.implicitWidth
                            height: width
                            source: "image://asset/" + parent.modelData + ".svg"
                            color: parent.modelData === "moon" ? "white" : "transparent"
                        }
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                Layout.topMargin: 20
                Layout.bottomMargin: 20
                spacing: 0

                ChannelSlider {
                    id: hueSlider
                    letter: "H"
                    track: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Qt.hsla(0, 1, 0.5, 1) }
                        GradientStop { position: 1 / 6; color: Qt.hsla(1 / 6, 1, 0.5, 1) }
                        GradientStop { position: 2 / 6; color: Qt.hsla(2 / 6, 1, 0.5, 1) }
                        GradientStop { position: 3 / 6; color: Qt.hsla(3 / 6, 1, 0.5, 1) }
                        GradientStop { position: 4 / 6; color: Qt.hsla(4 / 6, 1, 0.5, 1) }
                        GradientStop { position: 5 / 6; color: Qt.hsla(5 / 6, 1, 0.5, 1) }
                        GradientStop { position: 1; color: Qt.hsla(0.999, 1, 0.5, 1) }
                    }
                }
                ChannelSlider {
                    id: saturationSlider
                    letter: "S"
                    track: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Qt.hsla(hueSlider.value, 0, lightnessSlider.value, 1) }
                        GradientStop { position: 1; color: Qt.hsla(hueSlider.value, 1, lightnessSlider.value, 1) }
                    }
                }
                ChannelSlider {
                    id: lightnessSlider
                    letter: "L"
                    track: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: "black" }
                        GradientStop { position: 0.5; color: Qt.hsla(hueSlider.value, saturationSlider.value, 0.5, 1) }
                        GradientStop { position: 1; color: "white" }
                    }
                }
                ChannelSlider {
                    id: alphaSlider
                    letter: "A"
                    track: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: "transparent" }
                        GradientStop { position: 1; color: Qt.hsla(hueSlider.value, saturationSlider.value,
                                                                    lightnessSlider.value, 1) }
                    }
                }
            }
        }

        Item { Layout.preferredHeight: picker.maxDialogHeight * 0.02 }

        CustomCupertinoButton {
            objectName: "selectColorButton"
            Layout.fillWidth: true
            Layout.preferredHeight: picker.large ? 50 : 40
            label: Tr.t("select_color")
            color: Theme.darkPalette.grayColor
            fontSize: picker.large ? 18 : 14
            onPressed: {
                picker.colorSelected(picker.composed)
                picker.close()
            }
        }
    }
}
