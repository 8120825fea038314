import QtQuick
import QtQuick.Controls.impl
import Velo.Shell

// A one-colour SVG icon drawn in `color`, at its own aspect ratio inside its box. Icons that point
// along the reading direction (arrows, chevrons) set mirrorInRightToLeft.
IconImage {
    id: icon

    property bool mirrorInRightToLeft: false

    readonly property real side: Math.min(width, height)

    fillMode: Image.PreserveAspectFit
    // A square request: the SVG renderer stretches to the size asked for.
    sourceSize.width: side
    sourceSize.height: side
    mirror: mirrorInRightToLeft && Tr.rightToLeft
}
