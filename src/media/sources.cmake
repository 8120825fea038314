# Files of this subsystem are appended to VELO_SOURCES and VELO_QML_FILES here.
list(APPEND VELO_SOURCES
    media/ChildProcess.cpp media/ChildProcess.h
    media/CinemaTabState.cpp media/CinemaTabState.h
    media/DecimalText.cpp media/DecimalText.h
    media/DownloadSpeed.cpp media/DownloadSpeed.h
    media/ExternalFiles.cpp media/ExternalFiles.h
    media/MediaFormats.cpp media/MediaFormats.h
    media/FfmpegExecutable.cpp media/FfmpegExecutable.h
    media/FreeFileName.cpp media/FreeFileName.h
    media/ImportCopy.cpp media/ImportCopy.h
    media/LocalFileName.cpp media/LocalFileName.h
    media/MediaImport.cpp media/MediaImport.h
    media/PlayerLaunch.cpp media/PlayerLaunch.h
    media/ValidationRules.cpp media/ValidationRules.h
    media/VideoHelper.cpp media/VideoHelper.h
    media/WaitingDialog.cpp media/WaitingDialog.h
    media/YoutubeFileName.cpp media/YoutubeFileName.h
    media/YoutubeLink.cpp media/YoutubeLink.h
    media/YoutubeSavePath.cpp media/YoutubeSavePath.h
    media/YoutubeVideoDownloaderState.cpp media/YoutubeVideoDownloaderState.h
)
