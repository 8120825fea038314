import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import Velo.Captions
import Velo.Shell
import Velo.Playback
import Velo.Player

// The full-window player, pushed on top of Home through NavigationManager.pushScreen.
Item {
    id: screen

    // What to play and where to start.
    property playRequest request

    readonly property VideoPlaybackComponent controller: screenState.controller
    readonly property bool initialized: controller !== null && controller.initialized
    readonly property PlayerTracks tracks: screenState.tracks
    // A track or subtitle file of the entry takes the overlay from the service's captions.
    readonly property bool localSubtitles: tracks.primaryCode !== ""

    function askToLeave() {
        exitDialog.ask()
    }

    // The menus below are made when first opened: made with the screen, they delayed its first
    // frame at the first opening.
    function subtitleDialog() {
        subtitleDialogLoader.active = true
        return subtitleDialogLoader.item
    }
    function captionSearchDialog() {
        captionSearchLoader.active = true
        return captionSearchLoader.item
    }
    function subtitleSettingsDialog() {
        subtitleSettingsLoader.active = true
        return subtitleSettingsLoader.item
    }

    focus: true
    Keys.onPressed: event => desktop.keyPressed(event)

    VideoPlayerScreenState {
        id: screenState
        objectName: "screenState"
        request: screen.request
    }

    readonly property size windowSize: Qt.size(Window.width, Window.height)
    onWindowSizeChanged: screenState.windowSizeChanged(windowSize.width, windowSize.height)
    Component.onCompleted: {
        screenState.windowSizeChanged(windowSize.width, windowSize.height)
        forceActiveFocus()
    }
    Component.onDestruction: {
        desktop.restoreWindow()
        screenState.leave()
    }
    StackView.onRemoved: {
        desktop.restoreWindow()
        screenState.leave()
    }

    Connections {
        id: firstFrame
        target: screen.Window.window
        function onFrameSwapped() {
            firstFrame.enabled = false
            screenState.firstFrameDrawn(controlsLoader.item)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    // A tap that no control takes toggles the chrome.
    MouseArea {
        objectName: "tapArea"
        anchors.fill: parent
        onClicked: screenState.controlsVisible ? screenState._hideControls()
                                               : screenState._showControls()
        onDoubleClicked: desktop.toggleFullscreen()
    }

    // Qt repeats hover events while the scene changes under a still pointer: only a pointer
    // that moved counts.
    HoverHandler {
        id: hover
        property point lastPosition
        property bool seen: false
        cursorShape: screenState.controlsVisible ? Qt.ArrowCursor : Qt.BlankCursor
        onPointChanged: {
            const position = hover.point.scenePosition
            const moved = hover.seen && (position.x !== hover.lastPosition.x
                                         || position.y !== hover.lastPosition.y)
            hover.seen = true
            hover.lastPosition = position
            if (moved && hover.hovered && hover.point.pressedButtons === Qt.NoButton)
                screenState._showControls()
        }
    }

    Item {
        id: videoArea
        objectName: "videoArea"
        readonly property real ratio: screen.initialized ? screen.controller.aspectRatio
                                                         : 1.7777777777777777
        anchors.centerIn: parent
        width: Math.min(parent.width, parent.height * ratio)
        height: width / ratio

        VideoView {
            anchors.fill: parent
            controller: screen.controller
        }

        AudioArtwork {
            anchors.fill: parent
            visible: screen.initialized && !screen.controller.hasVideo
            path: screen.request.path
        }

        // The engine draws from before it is ready; the loading view covers it until then.
        Rectangle {
            anchors.fill: parent
            visible: !screen.initialized
            color: "black"

            BusyIndicator {
                objectName: "loadingIndicator"
                anchors.centerIn: parent
                running: parent.visible
                palette.dark: Theme.palette.highlightColor
            }
        }
    }

    // Over the video, clear of the controls while they are shown.
    SubtitleWidget {
        id: subtitleOverlay
        objectName: "subtitleOverlay"
        visible: screen.initialized && captions.length > 0
                 && (screen.localSubtitles || screenState.captionJob.subtitlesEnabled)
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: !screenState.controlsVisible ? 18
                              : screenState.controlsHeight > 0 ? screenState.controlsHeight + 18 : 98
        Behavior on anchors.bottomMargin {
            NumberAnimation { duration: 300; easing.type: Easing.InOutQuad }
        }
        // A positive delay shows each cue later.
        position: screenState.position - screen.tracks.delayMs
        playing: screen.controller !== null && screen.controller.playing
        playbackRate: screen.controller !== null ? screen.controller.speed : 1.0
        captions: screen.localSubtitles ? screen.tracks.primaryCues : screenState.captionJob.captions
        fontSize: screenState.captionFontSize
        color: screenState.captionColor
    }

    // The second subtitle line, above the first and smaller.
    SubtitleWidget {
        objectName: "secondSubtitleOverlay"
        visible: screen.initialized && screen.tracks.secondaryCode !== ""
                 && captions.length > 0
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: subtitleOverlay.top
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 4
        position: subtitleOverlay.position
        playing: subtitleOverlay.playing
        playbackRate: subtitleOverlay.playbackRate
        captions: screen.tracks.secondaryCues
        fontSize: Math.round(screenState.captionFontSize * 0.72)
        color: screenState.captionColor
    }

    // The subtitle delay, for a moment after each change.
    Rectangle {
        objectName: "subtitleDelayNotice"
        visible: screen.initialized && screen.tracks.delayShown
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 80
        width: delayNoticeText.implicitWidth + 32
        height: delayNoticeText.implicitHeight + 16
        radius: 8
        color: Qt.rgba(0, 0, 0, 0.7)

        Text {
            id: delayNoticeText
            anchors.centerIn: parent
            text: Tr.t("subtitle_delay_notice").arg(Tr.t("seconds_value").arg(screen.tracks.delaySeconds))
            color: "white"
            font.family: "Proxima Nova"
            font.pixelSize: 16
            font.weight: 600
        }
    }

    Image {
        objectName: "loadingLogo"
        visible: !screen.initialized
        anchors.centerIn: parent
        width: 200
        height: 200
        sourceSize.width: 200
        sourceSize.height: 200
        fillMode: Image.PreserveAspectFit
        source: "image://asset/logo.png"
    }

    Item {
        id: chrome
        objectName: "chrome"
        anchors.fill: parent
        visible: screen.initialized
        opacity: screenState.chromeOpacity
        enabled: screenState.controlsVisible

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: header.height + 32
            gradient: Gradient {
                GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0.7) }
                GradientStop { position: 1.0; color: "transparent" }
            }

            VideoPlayerHeader {
                id: header
                objectName: "header"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.topMargin: 16
                anchors.leftMargin: 8
                title: screen.request.title
                subtitlesEnabled: screenState.captionJob.subtitlesEnabled || screen.localSubtitles
                onBack: NavigationManager.popScreen()
                onSubtitleTap: screenState.captionJob.openSubtitleLanguageMenu()
                onCaptionSizeTap: {
                    screenState.captionSettingsOpening()
                    screen.subtitleSettingsDialog().open()
                }
            }
        }

        RadialBackdrop {
            anchors.centerIn: parent
            width: Math.min(parent.width, 480)
            height: 200
            strength: 0.35
        }

        VideoPlayerCenter {
            objectName: "center"
            anchors.centerIn: parent
            width: Math.min(parent.width, 480)
            controller: screen.controller
            onPlayPressed: screenState.onPlayPressed()
        }

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: controlsLoader.height + 32
            gradient: Gradient {
                GradientStop { position: 0.0; color: "transparent" }
                GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.7) }
            }
        }

        // Built once the video is initialized; its item is the one the screen measures.
        Loader {
            id: controlsLoader
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            active: screen.initialized
            sourceComponent: VideoPlayerControls {
                objectName: "controls"
                controller: screen.controller
                tracks: screen.tracks
                adjustments: desktop.adjustments
                fullscreen: desktop.fullscreen
                onFullscreenToggled: desktop.toggleFullscreen()
            }
        }

        // Above the controls, so it sees every press before they take it; it only watches.
        Item {
            anchors.fill: parent

            PointHandler {
                id: chromePointer
                onActiveChanged: active ? screenState._cancelHideTimer()
                                        : screenState._startHideTimer()
                onPointChanged: {
                    if (chromePointer.active)
                        screenState._cancelHideTimer()
                }
            }
        }
    }

    // The caption job's feedback, later banners over earlier ones.
    Item {
        anchors.fill: parent
        visible: screen.initialized

        CaptionBanner {
            objectName: "generatingBanner"
            visible: screenState.captionJob.banners.generating
            chromeVisible: screenState.controlsVisible
            text: Tr.t("generating_subtitles")
            progressBar: true
            progress: screenState.captionJob.progress.value
        }
        CaptionBanner {
            objectName: "revisingBanner"
            visible: screenState.captionJob.banners.revising
            chromeVisible: screenState.controlsVisible
            text: Tr.t("revising_captions")
            spinner: true
        }
        CaptionBanner {
            objectName: "revisionCompleteBanner"
            visible: screenState.captionJob.banners.revisionComplete
            chromeVisible: screenState.controlsVisible
            text: Tr.t("caption_revision_complete")
            check: true
        }
        CaptionBanner {
            objectName: "delayedBanner"
            visible: screenState.captionJob.banners.delayed
            chromeVisible: screenState.controlsVisible
            text: Tr.t("captions_delayed")
            spinner: true
        }
    }

    Shortcut {
        // Not StandardKey.Back: it holds Backspace on some platforms, which resets the speed.
        sequences: ["Alt+Left", "Escape", "Back"]
        enabled: !exitDialog.opened
        onActivated: desktop.handleEscape()
    }

    TapHandler {
        acceptedButtons: Qt.BackButton
        onTapped: screen.askToLeave()
    }

    Loader {
        id: subtitleDialogLoader
        active: false
        sourceComponent: SubtitleDialog {
            captionJob: screenState.captionJob
            tracks: screen.tracks
            onChosen: language => screenState.subtitleChosen(language)
            onOpenFileRequested: subtitleFilePicker.open()
            onSearchInVideoRequested: screen.captionSearchDialog().show(screenState.searchableMedias())
        }
    }

    Loader {
        id: captionSearchLoader
        active: false
        sourceComponent: CaptionSearchDialog {
            onJumpRequested: position => {
                if (screen.controller)
                    screen.controller.seekTo(position)
            }
        }
    }

    Connections {
        target: screenState.captionJob
        function onLanguageMenuRequested(selected) {
            const code = screen.tracks.primaryCode
            screen.subtitleDialog().show(screen.localSubtitles
                                ? { language_code: code, language_name_en: code,
                                    language_name_local: code, selected: false, isCaption: false }
                                : selected)
        }
    }

    FileDialog {
        id: subtitleFilePicker
        objectName: "subtitleFilePicker"
        title: Tr.t("select_subtitle_file")
        fileMode: FileDialog.OpenFile
        nameFilters: [Tr.t("subtitle_files") + " (*.srt *.vtt *.ass *.ssa)"]
        onAccepted: screen.tracks.openSubtitleFile(selectedFile)
    }

    Loader {
        id: subtitleSettingsLoader
        active: false
        sourceComponent: SubtitleSettingsDialog {
            currentSize: screenState.captionFontSize
            currentColor: screenState.captionColor
            onSizeChosen: size => screenState.onCaptionSizeChanged(size)
            onColorChosen: color => screenState.onCaptionColorChanged(color)
            onClosed: screenState.captionSettingsClosed()
        }
    }

    PlayerDesktopLayer {
        id: desktop
        objectName: "desktop"
        anchors.fill: parent
        controller: screen.controller
        onPlayPauseRequested: screenState.onPlayPressed()
        onLeaveRequested: screen.askToLeave()
        onSubtitleDelayRequested: steps => screen.tracks.shiftDelay(steps)
    }

    ExitPlayerDialog {
        id: exitDialog
        objectName: "exitDialog"
        onAnswered: leave => {
            if (leave)
                NavigationManager.popScreen()
        }
    }
}
