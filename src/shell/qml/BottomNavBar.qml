import QtQuick
import QtQuick.Controls.Basic
import Velo.Shell

// The tab bar of Home: the selected item shows its filled icon and an accent label; a tap asks
// TabsCubit for that tab.
Rectangle {
    id: bar
    objectName: "bottomNavBar"
    color: Theme.palette.bgColor2
    implicitHeight: items.implicitHeight + 16

    readonly property var tabs: [
        { "key": "home", "icon": "home" },
        { "key": "cinema", "icon": "cinema" },
        { "key": "settings", "icon": "setting" }
    ]
    readonly property real iconSpace: ScreenScale.wide ? ScreenScale.h(20) : ScreenScale.h(24)
    readonly property real selectedSize: ScreenScale.textSize(15, 11)
    readonly property real unselectedSize: ScreenScale.textSize(14, 9)

    Row {
        id: items
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(bar.width, ScreenScale.maxWidth)

        Repeater {
            model: bar.tabs

            Item {
                id: item
                required property int index
                required property var modelData
                readonly property bool selected: TabsCubit.state === index

                objectName: "navItem" + index
                width: items.width / bar.tabs.length
                implicitHeight: column.implicitHeight
                activeFocusOnTab: true

                Accessible.role: Accessible.PageTab
                Accessible.name: Tr.t(modelData.key)
                Accessible.selected: selected
                Accessible.onPressAction: TabsCubit.controlTab(index)
                Keys.onSpacePressed: TabsCubit.controlTab(index)
                Keys.onReturnPressed: TabsCubit.controlTab(index)
                Keys.onEnterPressed: TabsCubit.controlTab(index)

                FocusRing {
                    cornerRadius: 8
                }

                Column {
                    id: column
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 2

                    Item {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: ScreenScale.h(24)
                        height: bar.iconSpace

                        TintedIcon {
                            anchors.centerIn: parent
                            width: ScreenScale.h(24)
                            height: ScreenScale.h(24)
                            visible: !item.selected
                            source: "image://asset/" + item.modelData.icon + "_outlined.svg"
                            color: Theme.palette.greyTextColor
                        }
                        Image {
                            anchors.centerIn: parent
                            width: ScreenScale.h(24)
                            height: ScreenScale.h(24)
                            visible: item.selected
                            fillMode: Image.PreserveAspectFit
                            sourceSize.width: width
                            sourceSize.height: height
                            source: "image://asset/" + item.modelData.icon + "_filled.svg"
                        }
                    }
                    Label {
                        objectName: "navLabel" + item.index
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Tr.t(item.modelData.key)
                        color: item.selected ? Theme.palette.primaryColor : Theme.palette.greyTextColor
                        font.pixelSize: item.selected ? bar.selectedSize : bar.unselectedSize
                    }
                }

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: TabsCubit.controlTab(item.index)
                }
            }
        }
    }
}
