import QtQuick
import Velo.Player

// What sound without a picture shows: the library's thumbnail of the file, else the logo.
Item {
    id: artwork

    property string path

    LibraryThumbnail {
        id: thumbnail
        path: artwork.visible ? artwork.path : ""
    }

    Image {
        objectName: "audioArtwork"
        anchors.fill: parent
        anchors.margins: thumbnail.source.toString() === "" ? parent.height / 4 : 0
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        source: thumbnail.source.toString() !== "" ? thumbnail.source : "image://asset/logo.png"
    }
}
