import QtQuick
import QtQuick.Shapes

// A solid play arrow, or two pause bars when `pause` is set, drawn in `color`.
Shape {
    id: glyph

    property color color: "white"
    property bool pause: false

    ShapePath {
        fillColor: glyph.pause ? "transparent" : glyph.color
        strokeColor: "transparent"
        startX: glyph.width * 0.3; startY: glyph.height * 0.18
        PathLine { x: glyph.width * 0.82; y: glyph.height * 0.5 }
        PathLine { x: glyph.width * 0.3; y: glyph.height * 0.82 }
        PathLine { x: glyph.width * 0.3; y: glyph.height * 0.18 }
    }

    Rectangle {
        visible: glyph.pause
        x: glyph.width * 0.24; y: glyph.height * 0.2
        width: glyph.width * 0.17; height: glyph.height * 0.6
        color: glyph.color
    }

    Rectangle {
        visible: glyph.pause
        x: glyph.width * 0.59; y: glyph.height * 0.2
        width: glyph.width * 0.17; height: glyph.height * 0.6
        color: glyph.color
    }
}
