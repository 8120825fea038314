import QtQuick
import QtQuick.Controls.Basic

ApplicationWindow {
    id: window
    width: 1280
    height: 800
    visible: true
    title: "Velo"
}
