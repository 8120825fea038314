# Files of this subsystem are appended to VELO_SOURCES and VELO_QML_FILES here.
list(APPEND VELO_SOURCES
    captions/SelectedLanguages.cpp captions/SelectedLanguages.h
    captions/SubtitleLanguage.cpp captions/SubtitleLanguage.h
)
