import QtQuick
import QtQuick.Controls.Basic
import Velo.Shell

// The draggable scrollbar of the settings page, the cinema page and the language sheet: a thumb 8 thick with
// round ends, 8 from the edge and from the ends of the track. forceVisible keeps the thumb
// shown; otherwise it shows while scrolling, as the toolkit does.
ScrollBar {
    id: scrollBar

    property bool forceVisible: false
    property color thumbColor: Theme.isDark ? Theme.palette.lessGrayColor : Theme.palette.grayColor

    policy: forceVisible ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
    interactive: true
    padding: 0
    topPadding: 8
    bottomPadding: 8
    leftPadding: 8
    rightPadding: 8

    contentItem: Rectangle {
        objectName: "scrollThumb"
        implicitWidth: 8
        implicitHeight: 8
        radius: 8
        color: scrollBar.thumbColor
        opacity: scrollBar.policy === ScrollBar.AlwaysOn || (scrollBar.active && scrollBar.size < 1.0)
                 ? 1 : 0

        Behavior on opacity { NumberAnimation { duration: 200 } }
    }
}
