import QtQuick
import QtQuick.Controls.Basic
import Velo.Library
import Velo.Shell
import Velo.Media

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

    // Takes the keyboard focus from the search field.
    function dropFocus() {
        focusSink.forceActiveFocus()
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
        footer: Item { width: 1; height: ScreenScale.h(24) }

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
                    objectName: "continueWatching"
                    width: wideLayout ? parent.width / 2 : parent.width
                    watchedText: cinemaState.formatDuration(watch_time ?? 0)
                    imageSource: cinemaState.thumbnailSource(isVideo, thumbnail,
                                                             "/public/frontend_audio_thumbnail.png")
                    onPlayRequested: cinemaState.playContinueWatching()
                }
            }

            Label {
                objectName: "historyTitle"
                width: parent.width
                text: Tr.t("history")
                horizontalAlignment: Text.AlignLeft
                color: Theme.palette.titleTextColor
                font.pixelSize: ScreenScale.sp(20)
                font.weight: Font.Bold
            }

            ThemedSearchBar {
                id: searchBar
                objectName: "cinemaSearchBar"
                width: parent.width
                hintText: Tr.t("search")
                onChanged: text => cinemaState.performFuzzySearch(text)
                Component.onCompleted: text = cinemaState.searchQuery
                suffixIcon: text.length > 0 ? clearButton : null

                Connections {
                    target: searchBar.field
                    function onActiveFocusChanged() {
                        cinemaState.handleFocusChange(searchBar.field.activeFocus)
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
}
