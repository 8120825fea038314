# Files of this subsystem are appended to VELO_SOURCES and VELO_QML_FILES here.
list(APPEND VELO_SOURCES
    playback/DisplayAcceleration.cpp playback/DisplayAcceleration.h
    playback/EngineRelease.cpp playback/EngineRelease.h
    playback/MediaTrack.cpp playback/MediaTrack.h
    playback/MpvNode.h
    playback/MpvProperties.h
    playback/MpvCore.cpp playback/MpvCore.h
    playback/MpvGlView.cpp playback/MpvGlView.h
    playback/MpvLibrary.cpp playback/MpvLibrary.h
    playback/MpvRequest.h
    playback/MpvSoftwareRenderer.cpp playback/MpvSoftwareRenderer.h
    playback/MpvSoftwareView.cpp playback/MpvSoftwareView.h
    playback/PlaybackError.h
    playback/QueuedNotifier.cpp playback/QueuedNotifier.h
    playback/VideoPlaybackComponent.cpp playback/VideoPlaybackComponent.h
)
list(APPEND VELO_QML_FILES
    playback/qml/VideoView.qml
)
