import QtQuick
import QtQuick.Controls.impl

// A one-colour SVG icon drawn in `color`.
IconImage {
    fillMode: Image.PreserveAspectFit
    sourceSize.width: width
    sourceSize.height: height
}
