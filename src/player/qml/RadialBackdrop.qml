import QtQuick
import QtQuick.Shapes

// A dark-to-transparent radial shade behind chrome controls.
Shape {
    id: backdrop

    property real strength: 0.5

    ShapePath {
        strokeColor: "transparent"
        fillGradient: RadialGradient {
            centerX: backdrop.width / 2; centerY: backdrop.height / 2
            centerRadius: Math.min(backdrop.width, backdrop.height) / 2
            focalX: centerX; focalY: centerY
            GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, backdrop.strength) }
            GradientStop { position: 1.0; color: "transparent" }
        }
        startX: 0; startY: 0
        PathLine { x: backdrop.width; y: 0 }
        PathLine { x: backdrop.width; y: backdrop.height }
        PathLine { x: 0; y: backdrop.height }
        PathLine { x: 0; y: 0 }
    }
}
