/*
 * Takes one media's captions from the choice of a language to finished cues. A choice waits for
 * the file hash, then shows stored cues and checks them with the service, or pauses playback,
 * uploads the audio when no content id is known, and requests captions. A fast poll then follows
 * the work and hands over to a slow one when the cues are complete but still being revised.
 * Answers come back with the job as context and test _active, which end clears. Polls share one
 * in-flight flag and a serial number, and the playback flags decide who may resume.
 */
#include "CaptionJob.h"

#include "AppError.h"
#include "AudioExtraction.h"
#include "CaptionAPI.h"
#include "CaptionAudioUpload.h"
#include "CaptionPlayback.h"
#include "CaptionStorage.h"
#include "Log.h"
#include "SelectedLanguages.h"
#include "Timing.h"

namespace {

QString text(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

SubtitleLanguage languageFromMap(const QVariantMap& map) {
    // A missing key gives an empty string or false, not an error.
    return SubtitleLanguage{map.value(QStringLiteral("language_code")).toString(),
                            map.value(QStringLiteral("language_name_en")).toString(),
                            map.value(QStringLiteral("language_name_local")).toString(),
                            map.value(QStringLiteral("selected")).toBool(),
                            map.value(QStringLiteral("isCaption")).toBool()};
}

// One captions request; a failure of the transfer becomes the answer's failure.
QCoro::Task<CaptionsAnswer> fetchAnswer(QString contentId, QString languageNameEn) {
    HttpReply reply;
    try {
        auto requesting = CaptionAPI().getCaptions(contentId, languageNameEn);
        reply = co_await requesting;
    } catch (...) {
        co_return CaptionsAnswer::fromCurrentError();
    }
    co_return CaptionsAnswer::fromReply(reply);
}

// The first captions request: the answer's cues are stored even when the screen is gone by the
// time they come.
QCoro::Task<CaptionsAnswer> fetchInitialCaptions(QString contentId, QString languageNameEn,
                                                 QString hash, QString title) {
    // The parameters are values, so the coroutine keeps its own copies when the job that asked is
    // gone.
    auto fetching = fetchAnswer(contentId, languageNameEn);
    CaptionsAnswer answer = co_await fetching;
    if (answer.failure)
        co_return answer;
    Log::line(QStringLiteral("Initial completionPercentage: ") + answer.completionText);
    // Unreadable or empty cues are not stored, but the answer still goes back, because its flags
    // and failure decide the caller's next step.
    if (answer.cueFailure || answer.captions.isEmpty())
        co_return answer;
    auto storing = CaptionStorage::storeCaptions(answer.captions, hash, title, languageNameEn);
    co_await storing;
    co_return answer;
}

// One slow poll; like the first request, its cues are stored whatever became of the screen.
QCoro::Task<CaptionsAnswer> fetchRevisedCaptions(QString contentId, QString languageNameEn,
                                                 QString hash, QString title) {
    auto fetching = fetchAnswer(contentId, languageNameEn);
    CaptionsAnswer answer = co_await fetching;
    if (answer.failure)
        co_return answer;
    Log::line(QStringLiteral("Slow polling indexed: ") + text(answer.indexed) +
              QStringLiteral(", translated: ") + text(answer.translated));
    // As in the first request: nothing is stored without readable cues, and the caller still gets
    // the flags.
    if (answer.cueFailure || answer.captions.isEmpty())
        co_return answer;
    auto storing = CaptionStorage::storeCaptions(answer.captions, hash, title, languageNameEn);
    co_await storing;
    co_return answer;
}

} // namespace

CaptionJob::CaptionJob(CaptionPlayback& playback, QObject* parent)
    : QObject(parent), _playback(playback) {
    // When the progress runs out before captions come, the banners change and playback paused for
    // them resumes.
    connect(&_progress, &CaptionProgress::ranOut, this, &CaptionJob::_dismissProgressDialog);
}

QVariantMap CaptionJob::selectedLanguageForView() const {
    // With no choice made, the view gets the "off" language instead of an empty map.
    return _selectedLanguage.value_or(OFF_LANGUAGE).toVariantMap();
}

void CaptionJob::setMedia(CaptionMedia media) {
    _media = std::move(media);
}

void CaptionJob::setFileHash(const QString& fileHash) {
    _media.fileHash = fileHash;
    // Until the hash is known the key would be the same for every media.
    if (!_active || fileHash.isEmpty() || !_waitingForHash)
        return;
    // The slot is emptied before the call, so the step runs once and may itself wait again.
    std::exchange(_waitingForHash, nullptr)();
}

void CaptionJob::fileHashUnavailable() {
    // Remembered even when nothing waits, so that the next choice of a language asks for the hash
    // again in whenFileHashKnown.
    _fileHashUnavailable = true;
    if (!_active || !_waitingForHash)
        return;
    _waitingForHash = nullptr;
    // Cleared, so that choosing the same language again is a new try.
    setSubtitlesEnabled(false);
    setCaptions({});
    _selectedLanguage.reset();
    emit languageChanged();
    emit errorSnackBarWanted(
        QStringLiteral("Captions are not available: this media could not be identified."));
}

void CaptionJob::setContentId(const QString& contentId) {
    _media.contentId = contentId;
}

void CaptionJob::play() {
    if (_active)
        _playback.play();
}

void CaptionJob::setSubtitlesEnabled(bool enabled) {
    if (_subtitlesEnabled == enabled)
        return;
    _subtitlesEnabled = enabled;
    emit subtitlesEnabledChanged();
}

void CaptionJob::setProcessing(bool processing) {
    if (_isProcessingCaptions == processing)
        return;
    _isProcessingCaptions = processing;
    emit processingChanged();
}

void CaptionJob::setCaptions(QList<GeneratedCaption> captions) {
    _captions = std::move(captions);
    // Derived before the signal, so that a listener finds captions and cues in step.
    _cues = CaptionCue::fromCaptions(_captions);
    emit captionsChanged();
}

void CaptionJob::setCompletionPercentage(double percentage) {
    if (_completionPercentage == percentage)
        return;
    _completionPercentage = percentage;
    emit completionPercentageChanged();
}

void CaptionJob::openSubtitleLanguageMenu() {
    if (_active)
        emit languageMenuRequested(selectedLanguageForView());
}

void CaptionJob::languageChosen(const QVariant& chosen) {
    // An invalid or null value means that nothing was chosen, and the current choice stays.
    if (!_active || !chosen.isValid() || chosen.isNull())
        return;
    const SubtitleLanguage language = languageFromMap(chosen.toMap());
    // The same language again is not a new try; paths that want to allow one reset the selection.
    if (_selectedLanguage && _selectedLanguage->language_code == language.language_code)
        return;
    if (language.language_code == OFF_LANGUAGE.language_code) {
        // A running job goes on in the background; only the overlay goes, and a lookup still
        // waiting for the hash is dropped.
        _waitingForHash = nullptr;
        setSubtitlesEnabled(false);
        setCaptions({});
        _selectedLanguage.reset();
        emit languageChanged();
        return;
    }
    _selectedLanguage = language;
    emit languageChanged();
    // Before the process starts, because performPermission returns at once while subtitles are
    // off.
    setSubtitlesEnabled(true);
    _userPaused = false;
    startCaptionsProcess(language.language_name_en);
}

void CaptionJob::startCaptionsProcess(const QString& languageNameEn) {
    SelectedLanguages::instance().deselectAllLanguages();
    _languageNameEn = languageNameEn;
    // The selection is rebuilt from the name alone: "English" gives the code "english" and
    // "English" as the local name too.
    if (languageNameEn.isEmpty())
        _selectedLanguage.reset();
    else
        _selectedLanguage =
            SubtitleLanguage{languageNameEn.toLower(), languageNameEn, languageNameEn, true, true};
    emit languageChanged();
    // Stored captions are looked up by hash, so the step runs now if it is known and otherwise
    // from setFileHash. It holds its own copy of the name for that later call.
    whenFileHashKnown([this, languageNameEn] { lookUpStoredCaptions(languageNameEn); });
}

// Shows what storage has and asks the service nothing. When nothing is stored, or reading fails,
// the captions on screen stay as they are.
void CaptionJob::showStoredCaptions(const QString& languageNameEn) {
    _languageNameEn = languageNameEn;
    _selectedLanguage =
        SubtitleLanguage{languageNameEn.toLower(), languageNameEn, languageNameEn, true, true};
    emit languageChanged();
    setSubtitlesEnabled(true);
    whenFileHashKnown([this, languageNameEn] {
        try {
            if (auto stored = CaptionStorage::getStoredCaptions(_media.fileHash, languageNameEn))
                setCaptions(*stored);
        } catch (...) {
            Log::line(QStringLiteral("Error reading stored captions: ") + describeCurrentError());
        }
    });
}

void CaptionJob::whenFileHashKnown(std::function<void()> step) {
    if (!_media.fileHash.isEmpty()) {
        _waitingForHash = nullptr;
        step();
        return;
    }
    // Replaces a step that still waits, so the language chosen last is the one looked up.
    _waitingForHash = std::move(step);
    // Asks for the hash only after it was reported unavailable, and clears the report so that one
    // request goes out for it.
    if (std::exchange(_fileHashUnavailable, false))
        emit fileHashWanted();
}

void CaptionJob::lookUpStoredCaptions(const QString& languageNameEn) {
    std::optional<QList<GeneratedCaption>> stored;
    try {
        stored = CaptionStorage::getStoredCaptions(_media.fileHash, _languageNameEn);
    } catch (...) {
        Log::line(QStringLiteral("Error reading stored captions: ") + describeCurrentError());
        // A failed read ends the attempt here: neither the check nor a new generation starts.
        return;
    }
    if (stored)
        setCaptions(*stored);
    const QString contentId = _media.contentId;
    // Stored cues without a content id cannot be checked with the service, so they are shown and
    // the job goes on to performPermission, which obtains an id.
    if (stored && !contentId.isEmpty()) {
        checkStoredCaptions(contentId, languageNameEn);
        return;
    }
    performPermission(languageNameEn);
}

void CaptionJob::checkStoredCaptions(const QString& contentId, const QString& languageNameEn) {
    QCoro::connect(fetchAnswer(contentId, _languageNameEn), this,
                   [this, contentId, languageNameEn](const CaptionsAnswer& answer) {
                       if (!_active)
                           return;
                       // A status other than 200 or 0, such as 404, starts a new generation. A
                       // failure with status 200 or 0 is only logged, and the stored cues stay on
                       // screen.
                       if (answer.status != 200 && answer.status != 0) {
                           performPermission(languageNameEn);
                           return;
                       }
                       if (answer.failure) {
                           Log::line(QStringLiteral("Error checking stored captions: ") +
                                     answer.failure->error);
                           return;
                       }
                       setCompletionPercentage(answer.completionPercentage);
                       // Indexed captions are final for this check, so no timer is started.
                       if (answer.indexed) {
                           _banners.setRevising(false);
                           _banners.setRevisionComplete(false);
                           return;
                       }
                       // Set before polling: while revising is on, finishFastPoll does not switch
                       // to the slow poll, so the fast timer goes on until the captions are
                       // indexed and translated.
                       _banners.setRevising(true);
                       pollForCaptions(contentId);
                   });
}

void CaptionJob::performPermission(const QString& languageNameEn) {
    // Does nothing when subtitles were switched off in the meantime or while another start is
    // running; finishStart opens the way again.
    if (!_subtitlesEnabled || _isProcessingCaptions)
        return;
    setProcessing(true);
    _progress.reset();
    _pausedForCaptions = false;
    _userPaused = false;
    _progress.start();
    _banners.setGenerating(true);
    // Read before the pause below, so that only media that was playing is resumed.
    // _pausedForCaptions separately records that the pause came from here and not from the user.
    _wasPlaying = _active && _playback.isPlaying();
    _pausedForCaptions = _wasPlaying;
    if (_wasPlaying)
        _playback.pause();

    const QString contentId = _media.contentId;
    // A known id saves the extraction and the upload.
    if (!contentId.isEmpty()) {
        Log::line(QStringLiteral("Using existing contentID for captions: ") + contentId);
        requestCaptions(contentId, languageNameEn);
        return;
    }
    auto extraction = std::make_unique<AudioExtraction>();
    // Taken before the move, which empties the unique_ptr. The upload owns the extraction from
    // then on; this is kept so that end can cancel it.
    _extraction = extraction.get();
    QCoro::connect(CaptionAudioUpload::extractAndUploadAudio(std::move(extraction), _media.path,
                                                             _media.contentUrl),
                   this, [this, languageNameEn](const CaptionAudioUpload::Outcome& outcome) {
                       afterUpload(outcome.contentId, outcome.failed, languageNameEn);
                   });
}

void CaptionJob::afterUpload(const QString& contentId, bool failed, const QString& languageNameEn) {
    // Failure and id are tested separately: a failed upload without an id shows this message and
    // the one further down.
    if (failed && _active)
        emit errorSnackBarWanted(QStringLiteral("Error generating subtitles for audio."));
    if (_active && !contentId.isEmpty()) {
        // Kept and announced before the request, so that a later choice of language can skip the
        // upload even if this request fails.
        _media.contentId = contentId;
        emit contentIdLearned(contentId);
    }
    // After the screen went, nobody would see the captions: the id is kept, nothing is asked.
    if (!_active)
        return;
    if (!contentId.isEmpty()) {
        requestCaptions(contentId, languageNameEn);
        return;
    }
    emit errorSnackBarWanted(QStringLiteral("Failed to retrieve content ID for captions."));
    // Without this the job would stay in processing, and performPermission would refuse the next
    // try.
    finishStart();
}

void CaptionJob::requestCaptions(const QString& contentId, const QString& languageNameEn) {
    Log::line(QStringLiteral("Requesting captions for content_id: ") + contentId +
              QStringLiteral(" with language: ") + languageNameEn);
    QCoro::connect(fetchInitialCaptions(contentId, languageNameEn, _media.fileHash, _media.title),
                   this, [this, contentId](const CaptionsAnswer& answer) {
                       // Either failure ends the start without polling; a failed transfer is
                       // reported ahead of unreadable cues.
                       if (answer.failure || answer.cueFailure) {
                           failStart(answer.failure ? *answer.failure : *answer.cueFailure);
                           return;
                       }
                       applyInitialCaptions(answer);
                       // Polling starts even when the first answer had no cues; the first tick
                       // comes one period later. finishStart then ends the processing state, which
                       // covers the start and not the polling.
                       pollForCaptions(contentId);
                       finishStart();
                   });
}

void CaptionJob::applyInitialCaptions(const CaptionsAnswer& answer) {
    // With no cues yet the generating banner stays up and playback stays paused, until a poll or
    // the progress running out changes that.
    if (!_active || answer.captions.isEmpty())
        return;
    setCaptions(answer.captions);
    _banners.setGenerating(false);
    if (_wasPlaying)
        play();
}

void CaptionJob::failStart(const CaptionsAnswer::Failure& failure) {
    Log::line(QStringLiteral("Error in performPermission: ") + failure.error);
    Log::line(QStringLiteral("Stack Trace: ") + failure.stackTrace);
    if (_active)
        emit toastWanted(QStringLiteral("An error occurred while processing captions."));
    finishStart();
}

void CaptionJob::finishStart() {
    // After end the processing state is left as it is and nothing is signalled.
    if (_active)
        setProcessing(false);
}

QTimer* CaptionJob::startPollingTimer(int period) {
    auto* timer = new QTimer(this);
    // Listed so that end can stop and delete it; a timer stopped earlier stays in the list until
    // then.
    _timers.append(timer);
    timer->start(period);
    return timer;
}

void CaptionJob::pollForCaptions(const QString& contentId) {
    if (!_active)
        return;
    Log::line(QStringLiteral("Polling for captions with content_id: ") + contentId);
    QTimer* timer = startPollingTimer(Timing::current().captionPollFast);
    // The id is captured by value, since the ticks come long after the caller's reference is gone.
    connect(timer, &QTimer::timeout, this,
            [this, timer, contentId] { fastPollTick(timer, contentId); });
}

std::optional<quint64> CaptionJob::startPoll() {
    // One request at a time for both timers: a tick that finds one still running is skipped, so
    // slow answers do not pile up. The returned number grows with each request.
    if (_pollInFlight)
        return std::nullopt;
    _pollInFlight = true;
    return ++_pollsSent;
}

bool CaptionJob::acceptPollAnswer(quint64 serial) {
    // Cleared before the age test, so that a rejected answer does not block later polls.
    _pollInFlight = false;
    // With answer 5 applied, answers 4 and 5 are turned away and 6 is taken, so older cues do not
    // replace newer ones.
    if (serial <= _newestAppliedPoll)
        return false;
    _newestAppliedPoll = serial;
    return true;
}

void CaptionJob::fastPollTick(QTimer* timer, const QString& contentId) {
    if (!_active) {
        timer->stop();
        return;
    }
    const std::optional<quint64> serial = startPoll();
    if (!serial)
        return;
    // Copied with the request, so the cues are stored under the language they were asked for, even
    // if another is chosen before they come.
    const QString language = _languageNameEn;
    // The timer travels in a QPointer because end deletes the timers while an answer may still be
    // on its way.
    QCoro::connect(fetchAnswer(contentId, language), this,
                   [this, guard = QPointer<QTimer>(timer), contentId, language,
                    serial = *serial](const CaptionsAnswer& answer) {
                       applyFastPoll(guard, contentId, language, serial, answer);
                   });
}

void CaptionJob::applyFastPoll(QPointer<QTimer> timer, const QString& contentId,
                               const QString& language, quint64 serial,
                               const CaptionsAnswer& answer) {
    // Comes before the other tests, so the in-flight flag is cleared for failed answers and after
    // end as well.
    if (!acceptPollAnswer(serial))
        return;
    const auto logFailure = [](const CaptionsAnswer::Failure& failure) {
        Log::line(QStringLiteral("Error in pollForCaptions: ") + failure.error);
        Log::line(QStringLiteral("Stack trace: ") + failure.stackTrace);
    };
    // The timer is left running, so the next tick is the retry.
    if (answer.failure) {
        logFailure(*answer.failure);
        return;
    }
    Log::line(QStringLiteral("Polling completionPercentage: ") + answer.completionText +
              QStringLiteral(", indexed: ") + text(answer.indexed) +
              QStringLiteral(", translated: ") + text(answer.translated));
    if (!_active)
        return;
    setCompletionPercentage(answer.completionPercentage);
    // The first percentage above 0 ends the generating state and resumes playback, even if this
    // answer has no cues yet.
    if (answer.completionPercentage > 0 && _banners.generating()) {
        _banners.setGenerating(false);
        if (_wasPlaying)
            play();
    }
    // The percentage above still counts; only the cues are skipped, and polling goes on.
    if (answer.cueFailure) {
        logFailure(*answer.cueFailure);
        return;
    }
    // Nothing to show or store, but the flags may still end or switch the polling.
    if (answer.captions.isEmpty()) {
        finishFastPoll(timer, contentId, answer);
        return;
    }
    setCaptions(answer.captions);
    _banners.setDelayed(false);
    // The next step waits for the storing, so the job is not declared complete before its cues are
    // handled by storage.
    QCoro::connect(
        CaptionStorage::storeCaptions(answer.captions, _media.fileHash, _media.title, language),
        this, [this, timer, contentId, serial, answer] {
            // A newer answer applied while these cues were stored decides the next step.
            if (!_active || serial != _newestAppliedPoll)
                return;
            // Cues have arrived before the progress reached its end: complete it and let playback
            // paused for them resume.
            if (_progress.value() < 1.0) {
                _setProgressTarget();
                _dismissProgressDialog();
            }
            finishFastPoll(timer, contentId, answer);
        });
}

void CaptionJob::finishFastPoll(QPointer<QTimer> timer, const QString& contentId,
                                const CaptionsAnswer& answer) {
    // Chooses between three outcomes. 100% indexed but not translated switches to the slow poll;
    // indexed and translated completes the job; 60% and not indexed does neither, so the fast
    // timer ticks on.
    const bool finished = answer.indexed && answer.translated;
    if (answer.completionPercentage >= 100 && !finished && !_banners.revising()) {
        Log::line(QStringLiteral(
            "Switching to slow polling as completion is 100% but not fully indexed/translated."));
        if (timer)
            timer->stop();
        // Also keeps a later fast answer from starting a second slow timer.
        _banners.setRevising(true);
        _banners.setRevisionComplete(false);
        QTimer* slow = startPollingTimer(Timing::current().captionPollSlow);
        connect(slow, &QTimer::timeout, this,
                [this, slow, contentId] { slowPollTick(slow, contentId); });
        return;
    }
    // The revisionComplete test lets the completion steps run once.
    if (finished && !_banners.revisionComplete()) {
        Log::line(QStringLiteral("Captions processing completed, indexed, and translated."));
        if (timer)
            timer->stop();
        _progress.setValue(1.0);
        _progress.stopTicker();
        _banners.setGenerating(false);
        _banners.showRevisionComplete();
        if (_wasPlaying)
            play();
    }
}

void CaptionJob::slowPollTick(QTimer* timer, const QString& contentId) {
    // The job has ended, so the tick stops its own timer and sends nothing.
    if (!_active) {
        timer->stop();
        return;
    }
    const std::optional<quint64> serial = startPoll();
    if (!serial)
        return;
    // This request stores its cues itself, so applySlowPoll has only to show them. It takes its
    // number from the same count as the fast polls.
    QCoro::connect(fetchRevisedCaptions(contentId, _languageNameEn, _media.fileHash, _media.title),
                   this,
                   [this, guard = QPointer<QTimer>(timer), serial = *serial](
                       const CaptionsAnswer& answer) { applySlowPoll(guard, serial, answer); });
}

void CaptionJob::applySlowPoll(QPointer<QTimer> timer, quint64 serial,
                               const CaptionsAnswer& answer) {
    if (!acceptPollAnswer(serial))
        return;
    // Logged without a message to the user; the timer runs on and the next tick tries again.
    if (answer.failure || answer.cueFailure) {
        const CaptionsAnswer::Failure& failure =
            answer.failure ? *answer.failure : *answer.cueFailure;
        Log::line(QStringLiteral("Error in slow polling for captions: ") + failure.error);
        Log::line(QStringLiteral("Stack trace: ") + failure.stackTrace);
        return;
    }
    if (!_active)
        return;
    // An answer without cues keeps those on screen instead of clearing them.
    if (!answer.captions.isEmpty())
        setCaptions(answer.captions);
    // Here indexed alone ends the polling, while the fast poll asks for translated as well.
    if (answer.indexed && !_banners.revisionComplete()) {
        Log::line(QStringLiteral("Captions are now indexed. Stopping polling."));
        if (timer)
            timer->stop();
        _banners.showRevisionComplete();
    }
}

void CaptionJob::_setProgressTarget() {
    _progress.complete();
    _dismissProgressDialog();
}

void CaptionJob::_dismissProgressDialog() {
    if (!_active)
        return;
    // Delayed is shown only while the percentage is still 0; at 1 or more, work is known to be
    // under way.
    _banners.setDelayed(_completionPercentage == 0);
    _banners.setGenerating(false);
    // Resumes only what this job paused, and not against a pause by the user. The flag is cleared
    // afterwards, so a second call does not start playback again.
    if (_wasPlaying && _pausedForCaptions && !_userPaused) {
        play();
        _pausedForCaptions = false;
    }
}

void CaptionJob::playPressed(bool pausing) {
    // A pause by the user also gives up the resume that _dismissProgressDialog would do; pressing
    // play lifts the user's pause but does not bring that resume back.
    _userPaused = pausing;
    if (pausing)
        _pausedForCaptions = false;
}

void CaptionJob::pauseForDialog() {
    // Read before pausing, so that resumeAfterDialog restarts only media that was playing.
    _wasPlaying = _active && _playback.isPlaying();
    if (_wasPlaying)
        _playback.pause();
}

void CaptionJob::resumeAfterDialog() {
    if (_wasPlaying)
        play();
}

void CaptionJob::end() {
    if (!_active)
        return;
    // Cleared first, so that whatever the cancelling and stopping below set off finds the job
    // ended. A second call returns above.
    _active = false;
    _waitingForHash = nullptr;
    // Only the extraction is cancelled. Caption requests already sent run on, and the first
    // request and the slow polls still store their cues.
    if (_extraction)
        _extraction->cancel();
    _progress.end();
    for (QTimer* timer : std::as_const(_timers))
        timer->stop();
    // Deleting the timers turns the QPointer guards of pending answers to null; the list is then
    // cleared so that it holds no dangling pointers.
    qDeleteAll(_timers);
    _timers.clear();
    _banners.end();
}
