import QtQuick
import Velo

Item {
    width: 1000
    height: 800

    property var chosenLanguage: null
    property int choices: 0

    SubtitleDialog {
        objectName: "dialog"
        onChosen: language => {
            chosenLanguage = language
            choices++
        }
    }
}
