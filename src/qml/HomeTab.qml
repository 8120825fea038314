import QtQuick
import QtQuick.Controls.Basic
import Velo.Shell
import Velo.Media

// The first page: the welcome block and the two ways to bring media in (a local file, or a
// YouTube link below the divider).
Flickable {
    id: page
    objectName: "homeTab"
    clip: true
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds
    contentWidth: width
    contentHeight: Math.max(column.implicitHeight, height)

    readonly property real sideMargin: ScreenScale.sp(24)
    // Half the window when wide, the whole window when narrow; never wider than the column.
    readonly property real actionWidth: Math.min(ScreenScale.wide ? ScreenScale.windowWidth / 2
                                                                  : ScreenScale.windowWidth,
                                                 column.width)

    Column {
        id: column
        x: page.sideMargin
        y: Math.max(0, (page.height - implicitHeight) / 2)
        width: page.width - 2 * page.sideMargin
        topPadding: ScreenScale.h(20)
        bottomPadding: ScreenScale.h(20)

        Image {
            objectName: "logo"
            anchors.horizontalCenter: parent.horizontalCenter
            width: ScreenScale.windowWidth / 10
            height: width
            fillMode: Image.PreserveAspectFit
            sourceSize.width: width
            source: "image://asset/logo.png"
        }
        Item { width: 1; height: ScreenScale.h(10) }
        Label {
            objectName: "welcomeTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Tr.t("welcome_title")
            color: Theme.palette.titleTextColor
            font.pixelSize: ScreenScale.textSize(24, 28)
            font.weight: Font.Bold
        }
        Item { width: 1; height: ScreenScale.h(5) }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            text: Tr.t("media_meet_inte")
            color: Theme.palette.greyTextColor
            font.pixelSize: ScreenScale.textSize(14, 16)
        }
        Item { width: 1; height: ScreenScale.h(20) }

        CustomCupertinoButton {
            objectName: "selectMediaButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: page.actionWidth
            label: Tr.t("select_media")
            isDisabled: false
            onPressed: MediaImport.pickAndSaveMedia(ThemeCubit.isDark)
        }
        Item { width: 1; height: ScreenScale.h(10) }
        OrDivider {
            anchors.horizontalCenter: parent.horizontalCenter
            width: page.actionWidth
        }
        Item { width: 1; height: ScreenScale.h(10) }
        YoutubeVideoDownloader {
            anchors.horizontalCenter: parent.horizontalCenter
            width: page.actionWidth
        }
    }
}
