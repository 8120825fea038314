# Files of this subsystem are appended to VELO_SOURCES and VELO_QML_FILES here.
list(APPEND VELO_SOURCES
    library/Background.h
    library/DatabaseThread.cpp library/DatabaseThread.h
    library/DirectoryHelper.cpp library/DirectoryHelper.h
    library/FolderProcedures.cpp library/FolderProcedures.h
    library/HistoryRecord.cpp library/HistoryRecord.h
    library/InsertNormaliser.cpp library/InsertNormaliser.h
    library/SanitizeFileName.cpp library/SanitizeFileName.h
    library/SqliteConnection.cpp library/SqliteConnection.h
    library/SqliteError.cpp library/SqliteError.h
    library/SqliteStatement.cpp library/SqliteStatement.h
    library/SqliteTransaction.cpp library/SqliteTransaction.h
    library/VideoBloc.cpp library/VideoBloc.h
    library/VideoBlocEvents.h
    library/VideoBlocStates.h
    library/VideoHistoryDatabaseHelper.cpp library/VideoHistoryDatabaseHelper.h
    library/VideoHistorySchema.cpp library/VideoHistorySchema.h
    library/VideoHistoryTable.cpp library/VideoHistoryTable.h
    library/VideoListModel.cpp library/VideoListModel.h
)
