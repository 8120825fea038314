# Files of this subsystem are appended to VELO_SOURCES and VELO_QML_FILES here.
list(APPEND VELO_SOURCES
    player/ChromeVisibility.cpp player/ChromeVisibility.h
    player/CryptoLibrary.cpp player/CryptoLibrary.h
    player/FileHasher.cpp player/FileHasher.h
    player/LibraryThumbnail.cpp player/LibraryThumbnail.h
    player/MediaIdentity.h
    player/PlaybackAdjustments.cpp player/PlaybackAdjustments.h
    player/PlaybackPreferences.cpp player/PlaybackPreferences.h
    player/PlayerChrome.cpp player/PlayerChrome.h
    player/PlayerKeys.cpp player/PlayerKeys.h
    player/ScreenSaverInhibitor.cpp player/ScreenSaverInhibitor.h
    player/VideoPlayerControlsState.cpp player/VideoPlayerControlsState.h
    player/VideoPlayerScreenState.cpp player/VideoPlayerScreenState.h
    player/YouTubeContentUrl.cpp player/YouTubeContentUrl.h
)
list(APPEND VELO_QML_FILES
    qml/player/CaptionBanner.qml
    qml/player/AudioArtwork.qml
    qml/player/CustomProgressBar.qml
    qml/player/ExitPlayerDialog.qml
    qml/player/FullscreenButton.qml
    qml/player/KeyListOverlay.qml
    qml/player/PlayerDesktopLayer.qml
    qml/player/PlayGlyph.qml
    qml/player/RadialBackdrop.qml
    qml/player/ResponsivePlayButton.qml
    qml/player/SpeedMenu.qml
    qml/player/VideoPlayerCenter.qml
    qml/player/VideoPlayerControls.qml
    qml/player/VideoPlayerHeader.qml
    qml/player/VideoPlayerScreen.qml
    qml/player/VideoView.qml
    qml/player/VolumeControl.qml
)
