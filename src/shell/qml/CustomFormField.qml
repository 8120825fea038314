import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velo.Shell

// A filled, outlined text field. `validator` (text => error text, or "" / null / undefined when
// fine) runs from the user's first edit on, and its error shows under the field; validate()
// runs it at once, for the form around the field. `inputFormatters` (text => text) apply to
// every edit, in order. With `maxLength` > 0 a counter shows and further characters are refused.
// keyboardType "multiline" gives 3 to 6 lines; anything else one line.
Item {
    id: formField

    property string text
    property var validator: null
    property string keyboardType: "text"
    property string hintText
    property Component prefixIcon: null
    property Component suffixIcon: null
    property var inputFormatters: []
    property int maxLength: 0
    // Shows dots instead of the text (secrets).
    property bool masked: false
    // { left, right, top, bottom } in logical pixels; null takes 12 left and right, and 16 (wide)
    // or 12 (narrow) above and below.
    property var contentInsets: null
    readonly property Item input: editor.item

    readonly property bool multiline: keyboardType === "multiline"
    readonly property real textSize: ScreenScale.textSize(12, 15)
    readonly property var insets: contentInsets ?? {
        "left": 12, "right": 12,
        "top": ScreenScale.wide ? 16 : 12, "bottom": ScreenScale.wide ? 16 : 12
    }

    property bool interacted: false
    readonly property string errorText: interacted && validator ? (validator(text) || "") : ""

    function validate() {
        interacted = true
        return errorText === ""
    }

    function format(value) {
        let result = value
        for (const formatter of inputFormatters)
            result = formatter(result)
        if (maxLength > 0 && result.length > maxLength)
            result = result.substring(0, maxLength)
        return result
    }

    // Every change made by the user goes through the formatters into `text`.
    function acceptEdit(value) {
        const formatted = format(value)
        if (editor.item.text !== formatted)
            editor.item.text = formatted
        interacted = true
        text = formatted
    }

    onTextChanged: {
        if (editor.item && editor.item.text !== text)
            editor.item.text = text
    }

    implicitWidth: 200
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 4

        Rectangle {
            objectName: "fieldBox"
            Layout.fillWidth: true
            implicitHeight: row.implicitHeight + formField.insets.top + formField.insets.bottom
            color: Theme.palette.fieldsBgColor2
            radius: 16
            // The accent outline is the keyboard focus ring of the field.
            border.width: editor.item && editor.item.activeFocus ? 2 : 1
            border.color: formField.errorText !== "" ? Theme.palette.errorColor
                          : editor.item && editor.item.activeFocus ? Theme.palette.primaryColor
                          : Theme.palette.borderColorLevel1

            RowLayout {
                id: row
                anchors.fill: parent
                anchors.leftMargin: formField.insets.left
                anchors.rightMargin: formField.insets.right
                anchors.topMargin: formField.insets.top
                anchors.bottomMargin: formField.insets.bottom
                spacing: 0

                Loader {
                    sourceComponent: formField.prefixIcon
                    visible: item !== null
                    Layout.alignment: Qt.AlignTop
                }
                Loader {
                    id: editor
                    Layout.fillWidth: true
                    sourceComponent: formField.multiline ? multiLineEditor : singleLineEditor
                    onLoaded: item.text = formField.text
                }
                Loader {
                    sourceComponent: formField.suffixIcon
                    visible: item !== null
                    Layout.alignment: Qt.AlignTop
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            visible: formField.errorText !== "" || formField.maxLength > 0

            Label {
                objectName: "fieldError"
                Layout.fillWidth: true
                text: formField.errorText
                color: Theme.palette.errorColor
                font.pixelSize: ScreenScale.textSize(9, 12)
                wrapMode: Text.Wrap
            }
            Label {
                objectName: "fieldCounter"
                visible: formField.maxLength > 0
                text: formField.text.length + "/" + formField.maxLength
                color: Theme.palette.greyTextColor
                font.pixelSize: ScreenScale.textSize(9, 12)
            }
        }
    }

    Component {
        id: cursor
        Rectangle {
            width: 2
            color: Theme.palette.primaryColor
            visible: parent.cursorVisible
            SequentialAnimation on opacity {
                loops: Animation.Infinite
                running: parent.cursorVisible
                PropertyAction { value: 1 }
                PauseAnimation { duration: 500 }
                PropertyAction { value: 0 }
                PauseAnimation { duration: 500 }
            }
        }
    }

    Component {
        id: singleLineEditor
        TextField {
            objectName: "fieldEditor"
            background: null
            padding: 0
            enabled: formField.enabled
            color: Theme.palette.titleTextColor
            font.pixelSize: formField.textSize
            placeholderText: formField.hintText
            placeholderTextColor: Theme.palette.greyTextColor
            verticalAlignment: TextInput.AlignTop
            selectByMouse: true
            echoMode: formField.masked ? TextInput.Password : TextInput.Normal
            cursorDelegate: cursor
            inputMethodHints: formField.keyboardType === "url" ? Qt.ImhUrlCharactersOnly
                              : formField.keyboardType === "number" ? Qt.ImhDigitsOnly
                              : Qt.ImhNone
            onTextEdited: formField.acceptEdit(text)
        }
    }

    Component {
        id: multiLineEditor
        Flickable {
            id: flick
            property alias text: area.text
            readonly property real lineHeight: area.font.pixelSize * 1.4
            implicitHeight: Math.min(Math.max(area.implicitHeight, 3 * lineHeight), 6 * lineHeight)
            contentHeight: area.implicitHeight
            clip: true
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds

            TextArea.flickable: TextArea {
                id: area
                objectName: "fieldEditor"
                background: null
                padding: 0
                enabled: formField.enabled
                wrapMode: TextEdit.Wrap
                color: Theme.palette.titleTextColor
                font.pixelSize: formField.textSize
                placeholderText: formField.hintText
                placeholderTextColor: Theme.palette.greyTextColor
                selectByMouse: true
                cursorDelegate: cursor
                onTextChanged: if (activeFocus) formField.acceptEdit(text)
            }
        }
    }
}
