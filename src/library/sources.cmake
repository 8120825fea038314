# Files of this subsystem are appended to VELO_SOURCES and VELO_QML_FILES here.
list(APPEND VELO_SOURCES
    library/AppFileRemoval.cpp library/AppFileRemoval.h
    library/BitapMatcher.cpp library/BitapMatcher.h
    library/ChildProcess.cpp library/ChildProcess.h
    library/CinemaTabState.cpp library/CinemaTabState.h
    library/DecimalText.cpp library/DecimalText.h
    library/DirectoryHelper.cpp library/DirectoryHelper.h
    library/DownloadSpeed.cpp library/DownloadSpeed.h
    library/ExternalFiles.cpp library/ExternalFiles.h
    library/FfmpegExecutable.cpp library/FfmpegExecutable.h
    library/FolderProcedures.cpp library/FolderProcedures.h
    library/FreeFileName.cpp library/FreeFileName.h
    library/HistoryRecord.cpp library/HistoryRecord.h
    library/ImportCopy.cpp library/ImportCopy.h
    library/InsertNormaliser.cpp library/InsertNormaliser.h
    library/MediaIdentifier.cpp library/MediaIdentifier.h
    library/LocalFileName.cpp library/LocalFileName.h
    library/MediaImport.cpp library/MediaImport.h
    library/PlayerLaunch.cpp library/PlayerLaunch.h
    library/SanitizeFileName.cpp library/SanitizeFileName.h
    library/TitleSearch.cpp library/TitleSearch.h
    library/VideoBloc.cpp library/VideoBloc.h
    library/VideoBlocEvents.h
    library/VideoBlocStates.h
    library/VideoHelper.cpp library/VideoHelper.h
    library/VideoHistoryDatabaseHelper.cpp library/VideoHistoryDatabaseHelper.h
    library/VideoHistorySchema.cpp library/VideoHistorySchema.h
    library/VideoHistoryTable.cpp library/VideoHistoryTable.h
    library/ValidationRules.cpp library/ValidationRules.h
    library/VideoListModel.cpp library/VideoListModel.h
    library/WaitingDialog.cpp library/WaitingDialog.h
    library/YoutubeFileName.cpp library/YoutubeFileName.h
    library/YoutubeLink.cpp library/YoutubeLink.h
    library/YoutubeSavePath.cpp library/YoutubeSavePath.h
    library/YoutubeVideoDownloaderState.cpp library/YoutubeVideoDownloaderState.h
)

list(APPEND VELO_QML_FILES
    qml/library/ExternalFilesHost.qml
    qml/library/MediaPickerHost.qml
    qml/library/WaitingDialogHost.qml
    qml/library/YoutubeVideoDownloader.qml
    qml/library/CinemaEmptyState.qml
    qml/library/CinemaTab.qml
    qml/library/ContinueWatchingCard.qml
    qml/library/VideoHistoryRow.qml
    qml/library/VideoThumbnail.qml
)
