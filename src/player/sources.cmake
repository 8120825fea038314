# Files of this subsystem are appended to VELO_SOURCES and VELO_QML_FILES here.
list(APPEND VELO_SOURCES
    player/ChromeVisibility.cpp player/ChromeVisibility.h
    player/CryptoLibrary.cpp player/CryptoLibrary.h
    player/EntryChoices.cpp player/EntryChoices.h
    player/FileHasher.cpp player/FileHasher.h
    player/LibraryThumbnail.cpp player/LibraryThumbnail.h
    player/MediaIdentity.h
    player/MediaSession.cpp player/MediaSession.h
    player/MprisPlayer.cpp player/MprisPlayer.h
    player/MprisRoot.h
    player/PlayRequest.cpp player/PlayRequest.h
    player/PlaybackAdjustments.cpp player/PlaybackAdjustments.h
    player/PlaybackPreferences.cpp player/PlaybackPreferences.h
    player/PlayerChrome.cpp player/PlayerChrome.h
    player/PlayerKeys.cpp player/PlayerKeys.h
    player/PlayerTracks.cpp player/PlayerTracks.h
    player/ScreenSaverInhibitor.cpp player/ScreenSaverInhibitor.h
    player/VideoPlayerControlsState.cpp player/VideoPlayerControlsState.h
    player/VideoPlayerScreenState.cpp player/VideoPlayerScreenState.h
    player/YouTubeContentUrl.cpp player/YouTubeContentUrl.h
)
list(APPEND VELO_QML_FILES
    player/qml/AudioArtwork.qml
    player/qml/AudioTrackMenu.qml
    player/qml/CaptionExportRow.qml
    player/qml/CaptionBanner.qml
    player/qml/ColorPickerDialog.qml
    player/qml/CustomProgressBar.qml
    player/qml/ExitPlayerDialog.qml
    player/qml/FullscreenButton.qml
    player/qml/KeyListOverlay.qml
    player/qml/PlayGlyph.qml
    player/qml/PlayerDesktopLayer.qml
    player/qml/RadialBackdrop.qml
    player/qml/ResponsivePlayButton.qml
    player/qml/SpeedMenu.qml
    player/qml/CaptionSearchDialog.qml
    player/qml/SubtitleDialog.qml
    player/qml/SubtitleMenuButton.qml
    player/qml/SubtitleSourcesSection.qml
    player/qml/SubtitleSettingsDialog.qml
    player/qml/VideoPlayerCenter.qml
    player/qml/VideoPlayerControls.qml
    player/qml/VideoPlayerHeader.qml
    player/qml/VideoPlayerScreen.qml
    player/qml/VolumeControl.qml
)
