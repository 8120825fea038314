import QtQuick
import QtQuick.Controls.Basic
import Velo.Shell
import Velo.Media

// A 16:9 picture decoded at its drawn size in the background. Network pictures show a spinner
// while they load; a picture that cannot be loaded gives way to the audio artwork.
Item {
    id: thumbnail

    property url source
    property real radius: 0

    implicitHeight: width * 9 / 16

    Rectangle {
        anchors.fill: parent
        radius: thumbnail.radius
        color: Theme.palette.grayColor
    }

    Image {
        id: picture
        objectName: "thumbnailPicture"
        anchors.fill: parent
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        // Nothing is decoded before the frame has its size (a zero size would mean full size).
        source: width > 0 && height > 0 ? thumbnail.source : ""
        sourceSize.width: width
        sourceSize.height: height
        visible: status === Image.Ready
    }

    Image {
        objectName: "thumbnailFallback"
        anchors.fill: parent
        visible: picture.status === Image.Error
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        source: visible ? "image://asset/images/audio.png" : ""
        sourceSize.width: width
        sourceSize.height: height
    }

    // Built only while a network picture loads: most rows show local files and never need it.
    Loader {
        anchors.centerIn: parent
        width: Math.min(parent.width, parent.height) / 2
        height: width
        active: picture.status === Image.Loading
                && !thumbnail.source.toString().startsWith("file:")
        sourceComponent: BusyIndicator {
            objectName: "thumbnailSpinner"
            running: true
        }
    }
}
