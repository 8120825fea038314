import QtQuick
import QtQuick.Shapes
import Velo.Shell
import Velo.Player

// One caption feedback banner in the player's top right corner: a dark translucent box with a
// white text and, before it, a spinner or a green check, or below it a progress bar. It sits
// lower while the chrome is shown and moves with it.
Rectangle {
    id: banner

    property alias text: label.text
    property bool spinner: false
    property bool check: false
    property bool progressBar: false
    property real progress: 0
    property bool chromeVisible: true

    anchors.right: parent.right
    anchors.rightMargin: 20
    y: chromeVisible ? 80 : 40
    Behavior on y { NumberAnimation { duration: 300 } }

    width: content.implicitWidth + 32
    height: content.implicitHeight + 24
    radius: progressBar ? 12 : 8
    color: Qt.rgba(0, 0, 0, 0.7)

    Column {
        id: content
        anchors.centerIn: parent
        spacing: 8

        Row {
            spacing: 10

            Item {
                objectName: "bannerSpinner"
                visible: banner.spinner
                width: 20
                height: 20
                anchors.verticalCenter: parent.verticalCenter

                Shape {
                    anchors.fill: parent
                    ShapePath {
                        strokeColor: "white"
                        strokeWidth: 2
                        fillColor: "transparent"
                        capStyle: ShapePath.RoundCap
                        PathAngleArc {
                            centerX: 10; centerY: 10
                            radiusX: 9; radiusY: 9
                            startAngle: 0
                            sweepAngle: 270
                        }
                    }
                }

                RotationAnimator on rotation {
                    from: 0
                    to: 360
                    duration: 1000
                    loops: Animation.Infinite
                    running: banner.visible && banner.spinner
                }
            }

            Rectangle {
                objectName: "bannerCheck"
                visible: banner.check
                width: 20
                height: 20
                radius: 10
                color: Theme.palette.successColor
                anchors.verticalCenter: parent.verticalCenter

                TintedIcon {
                    anchors.centerIn: parent
                    width: 14
                    height: 14
                    color: "white"
                    source: "image://asset/check.svg"
                }
            }

            Text {
                id: label
                color: "white"
                font.family: "Proxima Nova"
                font.pixelSize: 16
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        CustomProgressBar {
            objectName: "bannerProgress"
            visible: banner.progressBar
            width: 200
            height: 12
            progress: banner.progress
        }
    }
}
