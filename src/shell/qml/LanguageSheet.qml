import QtQuick
import QtQuick.Controls.Basic
import Velo.Shell

// The interface languages with a search field. The sheet opens at half the window height and can
// be dragged by its top between a quarter and the full height, snapping to either end; dragged
// well below a quarter it closes. Choosing a language switches the whole interface.
BottomSheet {
    id: sheet
    objectName: "languageSheet"

    readonly property real minFraction: 0.25
    readonly property real maxFraction: 1.0
    property real fraction: 0.5
    property bool openedDark: false

    barrierColor: Theme.palette.dialogBarrierColor
    dragToClose: false
    panelHeight: height * fraction

    LanguageSheetState {
        id: listState
    }

    onAboutToShow: {
        openedDark = Theme.isDark
        fraction = 0.5
        listState.clear()
        search.text = ""
    }
    onOpened: Qt.callLater(() => search.field.forceActiveFocus())

    function clearQuery() {
        listState.clear()
        search.text = ""
    }

    function choose(code) {
        LocalizationBloc.changeLanguage(code)
        sheet.close()
    }

    // Enter in the search field picks the language when the query leaves exactly one.
    Connections {
        target: search.field
        function onAccepted() {
            if (listState.entries.length === 1)
                sheet.choose(listState.entries[0].code)
        }
    }

    Column {
        id: header
        objectName: "languageSheetHeader"
        width: parent.width
        leftPadding: ScreenScale.w(20)
        rightPadding: ScreenScale.w(20)
        topPadding: ScreenScale.h(20)

        readonly property real innerWidth: width - leftPadding - rightPadding

        SheetHandle {
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Label {
            width: header.innerWidth
            text: Tr.t("Languages")
            horizontalAlignment: Text.AlignLeft
            color: Theme.palette.titleTextColor
            font.pixelSize: ScreenScale.textSize(18, 15)
            font.weight: Font.Bold
        }
        Item { width: 1; height: 10 }
        ThemedSearchBar {
            id: search
            objectName: "languageSearch"
            width: header.innerWidth
            hintText: Tr.t("search")
            suffixIcon: listState.query !== "" ? clearButton : null
            onChanged: text => listState.query = text
        }
        Item { width: 1; height: 16 }

        DragHandler {
            id: drag
            target: null
            xAxis.enabled: false
            property real startFraction: sheet.fraction

            onActiveChanged: {
                if (active) {
                    startFraction = sheet.fraction
                    return
                }
                if (sheet.fraction < sheet.minFraction - 0.1) {
                    sheet.close()
                    return
                }
                const middle = (sheet.minFraction + sheet.maxFraction) / 2
                sheet.fraction = sheet.fraction < middle ? sheet.minFraction : sheet.maxFraction
            }
            onTranslationChanged: {
                if (active)
                    sheet.fraction = Math.max(0, Math.min(sheet.maxFraction,
                                              startFraction - translation.y / sheet.height))
            }
        }
    }

    ListView {
        id: list
        objectName: "languageList"
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Qt.inputMethod.keyboardRectangle.height
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: ScreenScale.w(20)
        anchors.rightMargin: ScreenScale.w(20)
        clip: true
        topMargin: 10
        bottomMargin: 10
        spacing: 16
        boundsBehavior: Flickable.StopAtBounds
        model: listState.entries

        ScrollBar.vertical: ThinScrollBar {}

        delegate: OptionTile {
            required property var modelData
            objectName: "languageOption_" + modelData.code
            width: list.width
            text: modelData.name
            selected: modelData.code === LocalizationBloc.languageCode
            dark: sheet.openedDark
            onChosen: sheet.choose(modelData.code)
        }
    }

    Component {
        id: clearButton
        TintedIcon {
            objectName: "clearSearch"
            width: ScreenScale.h(24)
            height: ScreenScale.h(24)
            source: "image://asset/clear.svg"
            color: Theme.palette.searchPlaceholderColor
            activeFocusOnTab: true

            Accessible.role: Accessible.Button
            Accessible.onPressAction: sheet.clearQuery()
            Keys.onSpacePressed: sheet.clearQuery()
            Keys.onReturnPressed: sheet.clearQuery()
            Keys.onEnterPressed: sheet.clearQuery()

            FocusRing {
                cornerRadius: 4
            }

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: sheet.clearQuery()
            }
        }
    }
}
