# Files of this subsystem are appended to VELO_SOURCES and VELO_QML_FILES here.
list(APPEND VELO_SOURCES
    library/AppFileRemoval.cpp library/AppFileRemoval.h
    library/BitapMatcher.cpp library/BitapMatcher.h
    library/DirectoryHelper.cpp library/DirectoryHelper.h
    library/EntrySubtitleFiles.cpp library/EntrySubtitleFiles.h
    library/FileContents.cpp library/FileContents.h
    library/FolderProcedures.cpp library/FolderProcedures.h
    library/FreeFileName.cpp library/FreeFileName.h
    library/HistoryRecord.cpp library/HistoryRecord.h
    library/InsertNormaliser.cpp library/InsertNormaliser.h
    library/MediaIdentifier.cpp library/MediaIdentifier.h
    library/RegularFileContent.cpp library/RegularFileContent.h
    library/SanitizeFileName.cpp library/SanitizeFileName.h
    library/TitleSearch.cpp library/TitleSearch.h
    library/VideoBloc.cpp library/VideoBloc.h
    library/VideoBlocEvents.h
    library/VideoBlocStates.h
    library/VideoHistoryDatabaseHelper.cpp library/VideoHistoryDatabaseHelper.h
    library/VideoHistoryMigration.cpp library/VideoHistoryMigration.h
    library/VideoHistorySchema.cpp library/VideoHistorySchema.h
    library/VideoHistoryTable.cpp library/VideoHistoryTable.h
    library/RowPlan.cpp library/RowPlan.h
    library/VideoListModel.cpp library/VideoListModel.h
)
