import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velo.Shell

// A rounded search field with a magnifier; `suffixIcon` (usually a clear button the caller shows
// only while the query is not empty) sits at its end. Every edit emits changed(text).
Rectangle {
    id: bar

    property alias text: input.text
    property alias field: input
    property string hintText
    property Component suffixIcon: null

    signal changed(string text)

    color: Theme.palette.filledItemBackground
    radius: 16
    // The keyboard focus ring of the field.
    border.width: input.activeFocus ? 2 : 0
    border.color: Theme.palette.primaryColor
    implicitHeight: Math.max(input.implicitHeight, ScreenScale.h(24)) + 2 * ScreenScale.h(6)

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: ScreenScale.w(12)
        anchors.rightMargin: ScreenScale.w(12)
        anchors.topMargin: ScreenScale.h(6)
        anchors.bottomMargin: ScreenScale.h(6)
        spacing: 8

        TintedIcon {
            Layout.preferredWidth: ScreenScale.h(24)
            Layout.preferredHeight: ScreenScale.h(24)
            source: "image://asset/search.svg"
            color: Theme.palette.searchPlaceholderColor
        }
        TextField {
            id: input
            objectName: "searchField"
            Layout.fillWidth: true
            background: null
            padding: 0
            verticalAlignment: TextInput.AlignVCenter
            color: Theme.palette.titleTextColor
            font.pixelSize: ScreenScale.sp(16)
            placeholderText: bar.hintText
            placeholderTextColor: Theme.palette.searchPlaceholderColor
            selectByMouse: true
            onTextEdited: bar.changed(text)
        }
        Loader {
            Layout.alignment: Qt.AlignVCenter
            sourceComponent: bar.suffixIcon
            visible: item !== null
        }
    }

    TapHandler {
        onTapped: input.forceActiveFocus()
    }
}
