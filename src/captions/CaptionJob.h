#pragma once

#include "CaptionBanners.h"
#include "CaptionCue.h"
#include "CaptionMedia.h"
#include "CaptionProgress.h"
#include "CaptionsAnswer.h"
#include "GeneratedCaption.h"
#include "SubtitleLanguage.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class AudioExtraction;
class CaptionPlayback;

// The caption run of one player screen: the language choice, stored captions, audio extraction
// and upload, the captions request, fast and slow polling, the simulated progress and banners,
// and the pauses and resumes of the video it causes. Asynchronous work runs in coroutines that do
// not touch the job; their results are applied here while the job is still on screen. What the
// user should be told goes out as signals, which the screen shows.
class CaptionJob : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A player screen state owns its caption job")
    Q_PROPERTY(bool subtitlesEnabled READ subtitlesEnabled NOTIFY subtitlesEnabledChanged)
    Q_PROPERTY(bool processing READ isProcessingCaptions NOTIFY processingChanged)
    Q_PROPERTY(QList<CaptionCue> captions READ cues NOTIFY captionsChanged)
    Q_PROPERTY(QString languageNameEn READ languageNameEn NOTIFY languageChanged)
    // The chosen language as a map (the five JSON members); OFF_LANGUAGE's when none.
    Q_PROPERTY(QVariantMap selectedLanguage READ selectedLanguageForView NOTIFY languageChanged)
    Q_PROPERTY(
        double completionPercentage READ completionPercentage NOTIFY completionPercentageChanged)
    Q_PROPERTY(CaptionBanners* banners READ banners CONSTANT)
    Q_PROPERTY(CaptionProgress* progress READ progress CONSTANT)

public:
    CaptionJob(CaptionPlayback& playback, QObject* parent);

    const CaptionMedia& media() const { return _media; }
    // The file hash or YouTube id the media's captions are stored under; "" until it is known.
    Q_INVOKABLE QString mediaIdentifier() const { return _media.fileHash; }
    // The media's path, content address and title, before any language is chosen.
    void setMedia(CaptionMedia media);
    // A step waiting for the hash runs once it is set.
    void setFileHash(const QString& fileHash);
    void setContentId(const QString& contentId);
    // Identifying the media ended without a hash: a step waiting for it is dropped and the user
    // told; the next language choice asks for the hash again (fileHashWanted).
    void fileHashUnavailable();

    bool subtitlesEnabled() const { return _subtitlesEnabled; }
    bool isProcessingCaptions() const { return _isProcessingCaptions; }
    const QList<GeneratedCaption>& captions() const { return _captions; }
    const QList<CaptionCue>& cues() const { return _cues; }
    QString languageNameEn() const { return _languageNameEn; }
    const std::optional<SubtitleLanguage>& selectedLanguage() const { return _selectedLanguage; }
    QVariantMap selectedLanguageForView() const;
    double completionPercentage() const { return _completionPercentage; }
    CaptionBanners* banners() { return &_banners; }
    CaptionProgress* progress() { return &_progress; }
    bool wasPlaying() const { return _wasPlaying; }
    bool pausedForCaptions() const { return _pausedForCaptions; }
    bool userPaused() const { return _userPaused; }

    // Asks the view to show the language menu (languageMenuRequested); its answer comes back
    // through languageChosen.
    Q_INVOKABLE void openSubtitleLanguageMenu();
    // The menu closed with this language (a map as in selectedLanguage), or with nothing
    // (undefined or null) when it was dismissed.
    Q_INVOKABLE void languageChosen(const QVariant& chosen);
    void startCaptionsProcess(const QString& languageNameEn);
    // Turns the language's stored captions on once the hash is known, asking the service nothing
    // (a line found in the library opens the player on it).
    void showStoredCaptions(const QString& languageNameEn);
    void performPermission(const QString& languageNameEn);
    void requestCaptions(const QString& contentId, const QString& languageNameEn);
    void pollForCaptions(const QString& contentId);

    // The user pressed play or pause during playback.
    void playPressed(bool pausing);
    // A dialog over the video pauses it while it is open, and resumes it if it was playing.
    void pauseForDialog();
    void resumeAfterDialog();
    // The screen is gone: FFmpeg ends, every timer stops, later answers are not shown.
    void end();

signals:
    void languageMenuRequested(const QVariantMap& selected);
    // The upload gave the media a content id.
    void contentIdLearned(const QString& contentId);
    // A step waits for a hash that an earlier identification could not give: try again.
    void fileHashWanted();
    void errorSnackBarWanted(const QString& message);
    void toastWanted(const QString& message);
    void subtitlesEnabledChanged();
    void processingChanged();
    void captionsChanged();
    void languageChanged();
    void completionPercentageChanged();

private:
    void play();
    void setSubtitlesEnabled(bool enabled);
    void setProcessing(bool processing);
    void setCaptions(QList<GeneratedCaption> captions);
    void setCompletionPercentage(double percentage);
    // Runs `step` once the media's hash is known; a later call replaces a step still waiting.
    void whenFileHashKnown(std::function<void()> step);
    void lookUpStoredCaptions(const QString& languageNameEn);
    void checkStoredCaptions(const QString& contentId, const QString& languageNameEn);
    void afterUpload(const QString& contentId, bool failed, const QString& languageNameEn);
    void applyInitialCaptions(const CaptionsAnswer& answer);
    void finishStart();
    void failStart(const CaptionsAnswer::Failure& failure);
    QTimer* startPollingTimer(int period);
    // Hands out the order number of a poll about to be sent, or nothing while one is in flight.
    std::optional<quint64> startPoll();
    // Whether the answer to poll `serial` is newer than every answer applied so far.
    bool acceptPollAnswer(quint64 serial);
    void fastPollTick(QTimer* timer, const QString& contentId);
    void applyFastPoll(QPointer<QTimer> timer, const QString& contentId, const QString& language,
                       quint64 serial, const CaptionsAnswer& answer);
    void finishFastPoll(QPointer<QTimer> timer, const QString& contentId,
                        const CaptionsAnswer& answer);
    void slowPollTick(QTimer* timer, const QString& contentId);
    void applySlowPoll(QPointer<QTimer> timer, quint64 serial, const CaptionsAnswer& answer);
    void _setProgressTarget();
    void _dismissProgressDialog();

    CaptionPlayback& _playback;
    CaptionMedia _media;
    bool _active = true;
    bool _subtitlesEnabled = false;
    bool _isProcessingCaptions = false;
    std::optional<SubtitleLanguage> _selectedLanguage;
    QString _languageNameEn;
    QList<GeneratedCaption> _captions;
    QList<CaptionCue> _cues;
    double _completionPercentage = 0.0;
    CaptionBanners _banners{this};
    CaptionProgress _progress{this};
    QList<QTimer*> _timers;
    std::function<void()> _waitingForHash;
    bool _fileHashUnavailable = false;
    QPointer<AudioExtraction> _extraction;
    bool _wasPlaying = false;
    bool _pausedForCaptions = false;
    bool _userPaused = false;
    // Polls go one at a time; an answer older than the newest applied one is dropped, so a late
    // answer never replaces a newer (or the final) set of cues.
    bool _pollInFlight = false;
    quint64 _pollsSent = 0;
    quint64 _newestAppliedPoll = 0;
};
