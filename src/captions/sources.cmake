# Files of this subsystem are appended to VELO_SOURCES and VELO_QML_FILES here.
list(APPEND VELO_SOURCES
    captions/CaptionTimeline.cpp captions/CaptionTimeline.h
    captions/OutlinedCaptionPainter.cpp captions/OutlinedCaptionPainter.h
    captions/SelectedLanguages.cpp captions/SelectedLanguages.h
    captions/SubtitleDialogState.cpp captions/SubtitleDialogState.h
    captions/SubtitleLineBalancer.cpp captions/SubtitleLineBalancer.h
    captions/SubtitleSettingsState.cpp captions/SubtitleSettingsState.h
    captions/SubtitleTiming.cpp captions/SubtitleTiming.h
    captions/SubtitleWidget.cpp captions/SubtitleWidget.h
)
