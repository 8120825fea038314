# Files of this subsystem are appended to VELO_SOURCES and VELO_QML_FILES here.
list(APPEND VELO_SOURCES
    player/MpvCore.cpp player/MpvCore.h
    player/MpvGlView.cpp player/MpvGlView.h
    player/MpvSoftwareRenderer.cpp player/MpvSoftwareRenderer.h
    player/MpvSoftwareView.cpp player/MpvSoftwareView.h
    player/PlaybackError.h
    player/QueuedNotifier.cpp player/QueuedNotifier.h
    player/VideoPlaybackComponent.cpp player/VideoPlaybackComponent.h
)
list(APPEND VELO_QML_FILES
    qml/player/VideoView.qml
)
