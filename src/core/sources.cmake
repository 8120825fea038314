list(APPEND VELO_SOURCES
    core/AppConfig.cpp core/AppConfig.h
    core/AppError.cpp core/AppError.h
    core/AppFolders.cpp core/AppFolders.h
    core/Log.cpp core/Log.h
    core/PreferencesStore.cpp core/PreferencesStore.h
    core/StackTrace.cpp core/StackTrace.h
    core/Timing.cpp core/Timing.h
)
