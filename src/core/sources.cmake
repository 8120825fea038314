list(APPEND VELO_SOURCES
    core/AppConfig.cpp core/AppConfig.h
    core/AppError.cpp core/AppError.h
    core/Attempt.h
    core/AppFolders.cpp core/AppFolders.h
    core/Background.h
    core/DatabaseThread.cpp core/DatabaseThread.h
    core/FfmpegExecutable.cpp core/FfmpegExecutable.h
    core/LanguageTag.cpp core/LanguageTag.h
    core/Log.cpp core/Log.h
    core/PeakResidentMemory.h
    core/PreferencesStore.cpp core/PreferencesStore.h
    core/ProcessEnd.cpp core/ProcessEnd.h
    core/PreferencesFile.cpp core/PreferencesFile.h
    core/PreferencesMirror.h
    core/PreferencesSchema.cpp core/PreferencesSchema.h
    core/RuntimeLibrary.cpp core/RuntimeLibrary.h
    core/SqliteConnection.cpp core/SqliteConnection.h
    core/SqliteError.cpp core/SqliteError.h
    core/SqliteStatement.cpp core/SqliteStatement.h
    core/SqliteTransaction.cpp core/SqliteTransaction.h
    core/StackTrace.cpp core/StackTrace.h
    core/SubtitleCodec.cpp core/SubtitleCodec.h
    core/Timing.cpp core/Timing.h
)
