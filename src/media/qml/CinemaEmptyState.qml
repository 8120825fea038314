import QtQuick
import QtQuick.Controls.Basic
import Velo.Shell
import Velo.Media

// The invitation shown while the library is empty: the logo across the page with the message
// and the import button over its lower part.
Item {
    id: empty

    readonly property bool wideLayout: ScreenScale.windowWidth > ScreenScale.w(600)

    signal importRequested()

    implicitHeight: Math.max(logo.height, invitation.implicitHeight)

    Image {
        id: logo
        width: parent.width
        height: implicitHeight > 0 ? width * implicitHeight / implicitWidth : width
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        sourceSize.width: width
        source: "image://asset/logo.png"
    }

    Column {
        id: invitation
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: logo.bottom
        anchors.bottomMargin: ScreenScale.h(24)
        spacing: ScreenScale.h(16)

        Label {
            objectName: "noContent"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Tr.t("no_content")
            color: Theme.palette.titleTextColor
            font.pixelSize: ScreenScale.textSize(18, 20)
            font.weight: Font.Bold
        }
        CustomCupertinoButton {
            objectName: "startWatchingButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: empty.wideLayout ? parent.width / 2 : parent.width
            label: Tr.t("start_watching")
            onPressed: empty.importRequested()
        }
    }
}
