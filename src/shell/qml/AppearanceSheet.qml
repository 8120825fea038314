import QtQuick
import QtQuick.Controls.Basic
import Velo.Shell

// Automatic, light or dark: choosing one changes the theme at once and closes the sheet.
BottomSheet {
    id: sheet
    objectName: "appearanceSheet"

    property bool openedDark: false

    panelHeight: column.implicitHeight
    onAboutToShow: openedDark = Theme.isDark

    Column {
        id: column
        width: parent.width
        leftPadding: ScreenScale.w(20)
        rightPadding: ScreenScale.w(20)
        topPadding: ScreenScale.h(20)
        bottomPadding: ScreenScale.h(20)

        readonly property real innerWidth: width - leftPadding - rightPadding

        SheetHandle {
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Label {
            width: column.innerWidth
            text: Tr.t("appearance")
            horizontalAlignment: Text.AlignLeft
            color: Theme.palette.titleTextColor
            font.pixelSize: ScreenScale.textSize(18, 15)
            font.weight: Font.Bold
        }
        Item { width: 1; height: 16 }
        Column {
            width: column.innerWidth
            spacing: 16

            Repeater {
                model: [
                    { "key": "Automatic", "mode": ThemeCubit.Automatic },
                    { "key": "Light", "mode": ThemeCubit.Light },
                    { "key": "Dark", "mode": ThemeCubit.Dark }
                ]

                OptionTile {
                    required property var modelData
                    objectName: "appearanceOption" + modelData.key
                    width: parent.width
                    text: Tr.t(modelData.key)
                    selected: ThemeCubit.state === modelData.mode
                    dark: sheet.openedDark
                    onChosen: {
                        ThemeCubit.changeTheme(modelData.mode)
                        sheet.close()
                    }
                }
            }
        }
    }
}
