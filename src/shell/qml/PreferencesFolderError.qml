import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

// Shown instead of the application when the preferences store cannot be opened: the message says
// why and what to do.
ApplicationWindow {
    id: window
    objectName: "preferencesFolderError"

    required property string message

    width: 520
    height: 240
    minimumWidth: 360
    minimumHeight: 200
    visible: true
    title: "Velo"

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        Label {
            objectName: "preferencesFolderMessage"
            Layout.fillWidth: true
            Layout.fillHeight: true
            wrapMode: Text.Wrap
            font.pixelSize: 14
            text: window.message
        }
        Button {
            objectName: "preferencesFolderClose"
            Layout.alignment: Qt.AlignRight
            text: "Close"
            focus: true
            onClicked: Qt.quit()
            Keys.onReturnPressed: Qt.quit()
            Keys.onEnterPressed: Qt.quit()
        }
    }
}
