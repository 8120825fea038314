import QtQuick
import QtQuick.Controls.Basic
import Velo.Library
import Velo.Shell
import Velo.Media
import Velo.Captions

// The second page: the continue-watching card and the searchable library. Built once and kept
// while other tabs show, so the query, its results and the scroll position stay.
FocusScope {
    id: tab
    objectName: "cinemaTab"

    // True while this is the current tab.
    property bool isVisible: false

    readonly property bool loaded: VideoBloc.kind === VideoBloc.Loaded && cinemaState.hasVideos
    readonly property real sideMargin: ScreenScale.w(16)

    CinemaTabState {
        id: cinemaState
        objectName: "cinemaState"
    }

    // The result chosen with the arrow keys: the title rows first, then the said lines; -1 for
    // none.
    property int currentResult: -1
    readonly property int titleResults: tab.loaded ? cinemaState.shownVideos.count : 0
    readonly property int resultCount: titleResults + cinemaState.saidLines.count
    property Item searchField: null

    // Takes the keyboard focus from the search field.
    function dropFocus() {
        focusSink.forceActiveFocus()
    }

    // The chips of an entry's stored caption languages.
    function chipsOf(path) {
        return cinemaState.captionChips[path ?? ""] ?? []
    }

    function focusSearch() {
        if (searchField)
            searchField.forceActiveFocus()
    }

    function moveResult(step) {
        if (resultCount === 0)
            return
        currentResult = Math.max(0, Math.min(resultCount - 1, currentResult + step))
        if (currentResult < titleResults)
            list.positionViewAtIndex(currentResult, ListView.Contain)
    }

    function openResult() {
        if (currentResult < 0 || currentResult >= resultCount)
            return
        if (currentResult < titleResults)
            cinemaState.playVideo(currentResult)
        else
            cinemaState.playSaidLine(currentResult - titleResults)
    }

    Connections {
        target: cinemaState
        function onSearchQueryChanged() {
            tab.currentResult = -1
        }
    }

    Shortcut {
        sequence: "Ctrl+F"
        enabled: tab.isVisible && tab.loaded
        onActivated: tab.focusSearch()
    }

    onIsVisibleChanged: {
        if (!isVisible && activeFocus)
            dropFocus()
    }

    Item {
        id: focusSink
        focus: true
    }

    ListView {
        id: list
        objectName: "cinemaList"
        anchors.fill: parent
        anchors.leftMargin: tab.sideMargin
        // The scrollbar has the right margin to itself, so it never covers a row's button.
        anchors.rightMargin: Math.max(tab.sideMargin, scrollBar.width)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        spacing: ScreenScale.h(16)
        reuseItems: true
        model: tab.loaded ? cinemaState.shownVideos : null
        header: pageHeader
        footer: saidSection

        onContentYChanged: {
            if (moving || dragging || flicking)
                cinemaState.showScrollbar()
        }
        onMovementStarted: cinemaState.showScrollbar()

        ScrollBar.vertical: ThinScrollBar {
            id: scrollBar
            objectName: "cinemaScrollBar"
            parent: tab
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            forceVisible: cinemaState.scrollbarVisible
            thumbColor: Theme.isDark ? Theme.palette.lessGrayColor : Theme.palette.grayColor
            onPressedChanged: cinemaState.showScrollbar()
            onPositionChanged: {
                if (pressed)
                    cinemaState.showScrollbar()
            }
        }

        // A tap that no control takes leaves the search field.
        TapHandler {
            onTapped: tab.dropFocus()
        }

        delegate: VideoHistoryRow {
            captionChips: tab.chipsOf(path)
            current: index === tab.currentResult
            width: ListView.view.width
            availableWidth: ListView.view.width
            imageSource: cinemaState.thumbnailSource(isVideo, thumbnail,
                                                     "/public/assets/thumbnails/audio.png")
            lengthText: cinemaState.lengthText(duration)
            onPlayRequested: index => cinemaState.playVideo(index)
            onDeleteRequested: path => cinemaState.deleteVideo(path)
        }
    }

    Component {
        id: pageHeader

        Column {
            width: list.width
            topPadding: 48
            bottomPadding: tab.loaded ? ScreenScale.h(16) : 0
            spacing: ScreenScale.h(16)

            Label {
                objectName: "cinemaTitle"
                width: parent.width
                text: Tr.t("cinema")
                horizontalAlignment: Text.AlignLeft
                color: Theme.palette.titleTextColor
                font.pixelSize: ScreenScale.headingFontSize
                font.weight: Font.Bold
            }

            Loader {
                width: parent.width
                sourceComponent: {
                    if (VideoBloc.kind === VideoBloc.Loading)
                        return loadingSection
                    if (VideoBloc.kind === VideoBloc.Error)
                        return errorSection
                    return tab.loaded ? loadedSection : emptySection
                }
            }
        }
    }

    Component {
        id: loadingSection
        Item {
            implicitHeight: ScreenScale.h(120)
            BusyIndicator {
                objectName: "libraryLoading"
                anchors.centerIn: parent
                running: true
            }
        }
    }

    Component {
        id: errorSection
        Label {
            objectName: "libraryError"
            text: VideoBloc.errorMessage
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Theme.palette.titleTextColor
        }
    }

    Component {
        id: emptySection
        CinemaEmptyState {
            objectName: "cinemaEmpty"
            onImportRequested: MediaImport.pickAndSaveMedia(ThemeCubit.isDark)
        }
    }

    Component {
        id: loadedSection

        Column {
            spacing: ScreenScale.h(16)

            Repeater {
                model: cinemaState.continueWatching

                ContinueWatchingCard {
                    required property var path
                    captionChips: tab.chipsOf(path)
                    objectName: "continueWatching"
                    width: wideLayout ? parent.width / 2 : parent.width
                    watchedText: cinemaState.formatDuration(watch_time ?? 0)
                    imageSource: cinemaState.thumbnailSource(isVideo, thumbnail,
                                                             "/public/frontend_audio_thumbnail.png")
                    onPlayRequested: cinemaState.playContinueWatching()
                }
            }

            Item {
                width: parent.width
                implicitHeight: Math.max(historyTitle.implicitHeight, captionsOnly.height)

                Label {
                    id: historyTitle
                    objectName: "historyTitle"
                    anchors.left: parent.left
                    anchors.right: captionsOnly.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: Tr.t("history")
                    horizontalAlignment: Text.AlignLeft
                    color: Theme.palette.titleTextColor
                    font.pixelSize: ScreenScale.sp(20)
                    font.weight: Font.Bold
                }

                // Lists only the entries with stored captions.
                Rectangle {
                    id: captionsOnly
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: filterText.implicitWidth + ScreenScale.w(20)
                    height: filterText.implicitHeight + ScreenScale.h(10)
                    radius: height / 2
                    color: cinemaState.captionsOnly ? Theme.palette.primaryColor : "transparent"
                    border.width: 1
                    border.color: cinemaState.captionsOnly ? Theme.palette.primaryColor
                                                           : Theme.palette.greyTextColor

                    Label {
                        id: filterText
                        anchors.centerIn: parent
                        text: Tr.t("with_captions")
                        color: cinemaState.captionsOnly ? Theme.palette.bgColor
                                                        : Theme.palette.greyTextColor
                        font.pixelSize: ScreenScale.sp(12)
                    }
                    Clickable {
                        objectName: "captionsOnlyFilter"
                        accessibleName: Tr.t("with_captions")
                        Accessible.checkable: true
                        Accessible.checked: cinemaState.captionsOnly
                        onActivated: cinemaState.captionsOnly = !cinemaState.captionsOnly
                    }
                }
            }

            ThemedSearchBar {
                id: searchBar
                objectName: "cinemaSearchBar"
                width: parent.width
                hintText: Tr.t("search")
                onChanged: text => cinemaState.performFuzzySearch(text)
                Component.onCompleted: {
                    text = cinemaState.searchQuery
                    tab.searchField = searchBar.field
                }
                suffixIcon: text.length > 0 ? clearButton : null

                Connections {
                    target: searchBar.field
                    function onActiveFocusChanged() {
                        cinemaState.handleFocusChange(searchBar.field.activeFocus)
                    }
                }

                // The field leaves these keys to its bar.
                Keys.onDownPressed: tab.moveResult(1)
                Keys.onUpPressed: tab.moveResult(-1)
                Connections {
                    target: searchBar.field
                    function onAccepted() {
                        tab.openResult()
                    }
                }

                Component {
                    id: clearButton
                    ToolButton {
                        objectName: "clearSearch"
                        Accessible.name: "Clear"
                        background: null
                        padding: 0
                        onClicked: {
                            searchBar.text = ""
                            cinemaState.performFuzzySearch("")
                        }
                        display: AbstractButton.IconOnly
                        icon.source: "image://asset/clear.svg"
                        icon.color: Theme.palette.searchPlaceholderColor
                        icon.width: ScreenScale.h(20)
                        icon.height: ScreenScale.h(20)
                    }
                }
            }
        }
    }

    Component {
        id: saidSection

        Column {
            width: list.width
            topPadding: ScreenScale.h(16)
            bottomPadding: ScreenScale.h(24)
            spacing: ScreenScale.h(12)
            visible: tab.loaded && cinemaState.searchQuery.length > 0

            Label {
                objectName: "saidTitle"
                width: parent.width
                visible: cinemaState.saidLines.count > 0 || CaptionIndex.indexing
                text: Tr.t("said_in_your_videos")
                horizontalAlignment: Text.AlignLeft
                color: Theme.palette.titleTextColor
                font.pixelSize: ScreenScale.sp(20)
                font.weight: Font.Bold
            }

            Label {
                objectName: "captionIndexing"
                width: parent.width
                visible: CaptionIndex.indexing
                text: Tr.t("indexing_captions").replace("%1", Math.round(CaptionIndex.progress * 100))
                horizontalAlignment: Text.AlignLeft
                color: Theme.palette.greyTextColor
                font.pixelSize: ScreenScale.sp(12)
            }

            Repeater {
                model: cinemaState.saidLines

                SaidLineRow {
                    required property var isVideo
                    required property var thumbnail
                    required property string lineText
                    objectName: "saidLine"
                    width: parent.width
                    current: tab.titleResults + index === tab.currentResult
                    imageSource: cinemaState.thumbnailSource(isVideo, thumbnail,
                                                             "/public/assets/thumbnails/audio.png")
                    richText: cinemaState.highlighted(lineText, cinemaState.saidLines.query,
                                                      Theme.palette.primaryColor)
                    onPlayRequested: row => cinemaState.playSaidLine(row)
                }
            }
        }
    }
}
