import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Velo.Shell

// A modal sheet that rises from the bottom of the window over a dimming barrier. Tapping the
// barrier, pressing Escape or dragging the panel down by a third of its height closes it without a
// choice. Children go into the sheet's panel.
Popup {
    id: sheet

    property color barrierColor: Theme.palette.sheetBarrierColor
    // The panel's height; sheets sized to their content bind it to their content's height.
    property real panelHeight: 0
    // Sheets that handle dragging themselves turn the drag-down-to-close off.
    property bool dragToClose: true
    default property alias content: panel.data

    parent: T.Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    focus: true
    dim: false
    padding: 0
    closePolicy: Popup.CloseOnEscape
    background: Item {}

    contentItem: Item {
        LayoutMirroring.enabled: Tr.rightToLeft
        LayoutMirroring.childrenInherit: true

        Rectangle {
            objectName: "sheetBarrier"
            anchors.fill: parent
            color: sheet.barrierColor
            opacity: sheet.panelOffset > 0 ? 1 - sheet.panelOffset / Math.max(1, panel.height) : 1
        }
        MouseArea {
            anchors.fill: parent
            onClicked: sheet.close()
        }

        Rectangle {
            id: panel
            objectName: "sheetPanel"
            anchors.bottom: parent.bottom
            anchors.bottomMargin: -sheet.panelOffset
            anchors.horizontalCenter: parent.horizontalCenter
            // No wider than the page content below it.
            width: Math.min(parent.width, ScreenScale.maxWidth)
            height: Math.min(sheet.panelHeight, parent.height)
            color: Theme.palette.bgColor
            radius: 16

            // Square lower corners under the rounded upper ones.
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: parent.radius
                color: parent.color
            }
            // Clicks on the panel never reach the barrier.
            MouseArea {
                anchors.fill: parent
            }

            DragHandler {
                enabled: sheet.dragToClose
                target: null
                xAxis.enabled: false
                onTranslationChanged: {
                    if (active)
                        sheet.panelOffset = Math.max(0, translation.y)
                }
                onActiveChanged: {
                    if (active)
                        return
                    if (sheet.panelOffset > panel.height / 3)
                        sheet.close()
                    else
                        sheet.panelOffset = 0
                }
            }
        }
    }

    // How far the panel is pushed below its resting place (the slide in and out).
    property real panelOffset: 0

    enter: Transition {
        NumberAnimation {
            property: "panelOffset"
            from: sheet.panelHeight
            to: 0
            duration: 250
            easing.type: Easing.OutCubic
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "panelOffset"
            to: sheet.panelHeight
            duration: 200
            easing.type: Easing.InCubic
        }
    }
}
