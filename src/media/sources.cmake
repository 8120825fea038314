# Files of this subsystem are appended to VELO_SOURCES and VELO_QML_FILES here.
list(APPEND VELO_SOURCES
    media/ChildProcess.cpp media/ChildProcess.h
    media/CinemaTabState.cpp media/CinemaTabState.h
    media/DecimalText.cpp media/DecimalText.h
    media/CommandLinePaths.cpp media/CommandLinePaths.h
    media/DownloadSpeed.cpp media/DownloadSpeed.h
    media/ExternalFiles.cpp media/ExternalFiles.h
    media/MediaFormats.cpp media/MediaFormats.h
    media/ImportCopy.cpp media/ImportCopy.h
    media/LeftoverTempFiles.cpp media/LeftoverTempFiles.h
    media/LibraryFileCommit.cpp media/LibraryFileCommit.h
    media/LibraryFolder.cpp media/LibraryFolder.h
    media/LocalFileName.cpp media/LocalFileName.h
    media/MediaImport.cpp media/MediaImport.h
    media/PlayerLaunch.cpp media/PlayerLaunch.h
    media/SaidLineListModel.cpp media/SaidLineListModel.h
    media/SidecarSubtitles.cpp media/SidecarSubtitles.h
    media/ValidationRules.cpp media/ValidationRules.h
    media/VideoHelper.cpp media/VideoHelper.h
    media/WaitingDialog.cpp media/WaitingDialog.h
    media/YoutubeFileName.cpp media/YoutubeFileName.h
    media/YoutubeLink.cpp media/YoutubeLink.h
    media/YoutubeVideoDownloaderState.cpp media/YoutubeVideoDownloaderState.h
)

list(APPEND VELO_QML_FILES
    media/qml/CaptionChips.qml
    media/qml/CinemaEmptyState.qml
    media/qml/CinemaTab.qml
    media/qml/ContinueWatchingCard.qml
    media/qml/ExternalFilesHost.qml
    media/qml/MediaPickerDialog.qml
    media/qml/MediaPickerHost.qml
    media/qml/SaidLineRow.qml
    media/qml/VideoHistoryRow.qml
    media/qml/VideoThumbnail.qml
    media/qml/WaitingDialogHost.qml
    media/qml/YoutubeVideoDownloader.qml
)
