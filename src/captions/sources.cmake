# Files of this subsystem are appended to VELO_SOURCES and VELO_QML_FILES here.
list(APPEND VELO_SOURCES
    # Values
    captions/GeneratedCaption.cpp captions/GeneratedCaption.h
    captions/CaptionListJson.cpp captions/CaptionListJson.h
    captions/CaptionCue.cpp captions/CaptionCue.h
    captions/SubtitleLanguage.cpp captions/SubtitleLanguage.h
    captions/LanguageListJson.cpp captions/LanguageListJson.h
    captions/LanguageSupportApi.cpp captions/LanguageSupportApi.h
    # Formats
    captions/SrtFormat.cpp captions/SrtFormat.h
    captions/WebVttFormat.cpp captions/WebVttFormat.h
    captions/AssFormat.cpp captions/AssFormat.h
    captions/TimedCueLines.cpp captions/TimedCueLines.h
    captions/SubtitleTimestamp.cpp captions/SubtitleTimestamp.h
    captions/SubtitleTextDecoding.cpp captions/SubtitleTextDecoding.h
    captions/SubtitleFileReader.cpp captions/SubtitleFileReader.h
    captions/SubtitleFileWriter.cpp captions/SubtitleFileWriter.h
    # Storage
    captions/CaptionStorage.cpp captions/CaptionStorage.h
    captions/CaptionIndex.cpp captions/CaptionIndex.h
    captions/CaptionIndexTable.cpp captions/CaptionIndexTable.h
    captions/SubtitleFileIndex.cpp captions/SubtitleFileIndex.h
    captions/CaptionSearchState.cpp captions/CaptionSearchState.h
    captions/CaptionSearchText.cpp captions/CaptionSearchText.h
    captions/CaptionSetKey.cpp captions/CaptionSetKey.h
    # The caption run of a player screen
    captions/AudioExtraction.cpp captions/AudioExtraction.h
    captions/CaptionAudioUpload.cpp captions/CaptionAudioUpload.h
    captions/CaptionBanners.cpp captions/CaptionBanners.h
    captions/CaptionJob.cpp captions/CaptionJob.h
    captions/CaptionMedia.h
    captions/CaptionPlayback.h
    captions/CaptionProgress.cpp captions/CaptionProgress.h
    captions/CaptionsAnswer.cpp captions/CaptionsAnswer.h
    captions/SubtitleStreams.cpp captions/SubtitleStreams.h
    captions/SubtitleTrackExtraction.cpp captions/SubtitleTrackExtraction.h
    # Overlay, menus and dialogs' state
    captions/CaptionTimeline.cpp captions/CaptionTimeline.h
    captions/OutlinedCaptionPainter.cpp captions/OutlinedCaptionPainter.h
    captions/SelectedLanguages.cpp captions/SelectedLanguages.h
    captions/SubtitleDialogState.cpp captions/SubtitleDialogState.h
    captions/CaptionExport.cpp captions/CaptionExport.h
    captions/SubtitleLineBalancer.cpp captions/SubtitleLineBalancer.h
    captions/SubtitleSettingsState.cpp captions/SubtitleSettingsState.h
    captions/SubtitleTiming.cpp captions/SubtitleTiming.h
    captions/SubtitleWidget.cpp captions/SubtitleWidget.h
)
