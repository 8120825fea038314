import QtQuick
import Velo

Column {
    width: 1280
    height: 800
    spacing: 10
    property int presses: 0
    property int disabledPresses: 0
    property string searched
    property int backActivations: 0
    property int closeActivations: 0

    CustomCupertinoButton { objectName: "enabled"; label: "Go"; onPressed: presses++ }
    CustomCupertinoButton {
        objectName: "disabled"; label: "No"; isDisabled: true; onPressed: disabledPresses++
    }
    CustomCupertinoButton { objectName: "short"; label: "Small"; height: 40 }
    CustomFormField {
        objectName: "link"; width: 400; hintText: "Link"; maxLength: 12
        validator: text => text.startsWith("https://") ? "" : "Not a link"
    }
    CustomFormField {
        objectName: "shout"; width: 400; hintText: "Loud"
        inputFormatters: [text => text.toUpperCase()]
    }
    CustomFormField { objectName: "notes"; width: 400; hintText: "Notes"; keyboardType: "multiline" }
    ThemedSearchBar { objectName: "search"; width: 400; onChanged: text => searched = text }
    Row {
        IconButton {
            objectName: "backIcon"; width: 24; height: 24; accessibleName: "Back"
            source: "image://asset/close.svg"; onActivated: backActivations++
        }
        IconButton {
            objectName: "closeIcon"; width: 24; height: 24; accessibleName: "Close"
            source: "image://asset/close.svg"; onActivated: closeActivations++
        }
    }
}
