import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

// Shown instead of the application when the preferences folder cannot be opened or written.
ApplicationWindow {
    id: window
    objectName: "preferencesFolderError"

    required property string folder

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
            text: "Velo cannot open or write its settings folder:\n\n" + window.folder
                  + "\n\nMake sure this folder exists and that you may write to it, then start Velo again."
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
