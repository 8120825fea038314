/*
 * Manages the audio track, the two subtitle lines and the subtitle delay of one opened entry. The
 * file list, the entry's identity and the engine's tracks arrive independently, and their arrival
 * leads to applyRemembered(), which restores what has become possible. User choices pass through
 * the choose methods, which mark them as the user's, save them and then show the source. Showing a
 * source loads its cues once into a cache, with primaryChanged or secondaryChanged announcing
 * their arrival. After end(), late results are dropped.
 */
#include "PlayerTracks.h"

#include "Attempt.h"
#include "Background.h"
#include "CaptionStorage.h"
#include "LanguageTag.h"
#include "Log.h"
#include "PreferencesStore.h"
#include "SnackBarHelper.h"
#include "SubtitleFileIndex.h"
#include "SubtitleFileReader.h"
#include "SubtitleTrackExtraction.h"
#include "Timing.h"
#include "VideoHistoryDatabaseHelper.h"
#include "YouTubeContentUrl.h"

#include <QFileInfo>
#include <QLocale>
#include <cstdlib>
#include <memory>

namespace {

// A source is named by one string: a prefix followed by the stream index, the file path or the
// caption language.
const QString trackPrefix = QStringLiteral("track:");
const QString filePrefix = QStringLiteral("file:");
const QString servicePrefix = QStringLiteral("service:");
const QString choicesSuffix = QStringLiteral("_player_choices");

QString fileCode(const QString& path) {
    return filePrefix + path;
}

// The coroutine takes the extraction by value, so it stays alive until the run ends. The strings
// are also taken by value, since a reference could dangle while the coroutine is suspended.
QCoro::Task<Attempt<QList<CaptionCue>>>
readTrack(std::unique_ptr<SubtitleTrackExtraction> extraction, QString mediaPath, int streamIndex,
          QString codec) {
    auto reading = attempt(extraction->run(mediaPath, streamIndex, codec));
    co_return co_await reading;
}

QCoro::Task<QString> storedIdentity(QString mediaPath) {
    auto reading = VideoHistoryDatabaseHelper::instance().getVideoByPath(mediaPath);
    const std::optional<HistoryRecord> row = co_await reading;
    // An entry without a history row gives an empty identity, just like one without a stored hash.
    co_return row ? row->value(QStringLiteral("file_hash")).toString() : QString();
}

void showError(const QString& message) {
    SnackBarHelper::instance().showCustomSnackBar(QStringLiteral("error"), message);
}

} // namespace

PlayerTracks::PlayerTracks(QObject* parent) : QObject(parent) {
    // Restarting this single-shot timer on a further shift keeps the notice up for a full period
    // after the last one.
    _delayNotice.setSingleShot(true);
    connect(&_delayNotice, &QTimer::timeout, this, [this] {
        _delayShown = false;
        emit delayShownChanged();
    });
}

PlayerTracks::~PlayerTracks() {
    end();
}

// False for "off", "service" and "service:" codes, none of which the primary line can load here.
bool PlayerTracks::isSourceCode(const QString& code) {
    return code.startsWith(trackPrefix) || code.startsWith(filePrefix);
}

// Starts two independent lookups, the subtitle files and the identity under which choices are
// stored. Either may finish first.
void PlayerTracks::start(const QString& mediaPath, const QString& contentUrl,
                         const QString& shownFile, int shownTrack) {
    _mediaPath = mediaPath;
    // Held back until the engine lists the track; applyRemembered() then chooses it.
    if (shownTrack >= 0)
        _shownTrack = trackPrefix + QString::number(shownTrack);
    listFiles(shownFile.isEmpty() ? QString() : fileCode(shownFile));
    // For YouTube the video ID is the identity, so the history database isn't asked. If no ID can
    // be read, the empty identity leads to the defaults.
    if (YouTubeContentUrl::isYouTubeUrl(contentUrl)) {
        QString videoId;
        try {
            videoId = YouTubeContentUrl::videoId(contentUrl);
        } catch (...) {
            Log::line(QStringLiteral("No YouTube video ID for the player choices: ") +
                      describeCurrentError());
        }
        identityLookedUp(videoId);
        return;
    }
    // Passing `this` as context keeps the callback from running once the object is gone.
    QCoro::connect(attempt(storedIdentity(mediaPath)), this, [this](const Attempt<QString>& read) {
        if (read.failed())
            Log::line(QStringLiteral("Error reading the entry's file hash: ") + read.error);
        identityLookedUp(read.failed() ? QString() : *read.value);
    });
}

void PlayerTracks::identityLookedUp(const QString& identity) {
    // The first identity answer settles readiness: if setIdentity() came before the database, the
    // database's later answer is ignored.
    if (_choicesReady || !_active)
        return;
    _choicesReady = true;
    // Not known yet (a first opening): the defaults apply until the hash is.
    if (identity.isEmpty())
        applyRemembered();
    else
        adopt(identity);
}

// Takes an identity that becomes known after opening. If the lookup is still running, this one
// takes its place; otherwise it replaces the current one.
void PlayerTracks::setIdentity(const QString& identity) {
    if (identity.isEmpty() || identity == _identity || !_active)
        return;
    if (!_choicesReady)
        identityLookedUp(identity);
    else
        adopt(identity);
}

void PlayerTracks::adopt(const QString& identity) {
    _identity = identity;
    const EntryChoices remembered = EntryChoices::load(identity);
    // Choices made before the identity was known must not be undone by stored ones. For example, a
    // delay shifted early is kept and saved under the new identity, while the stored audio track
    // is taken over if none was chosen.
    if (_userChose) {
        // What the user chose on this screen wins and is kept; the rest is taken as it was.
        if (!_choices.audioTrack)
            _choices.audioTrack = remembered.audioTrack;
        remember();
    } else {
        _choices = remembered;
        // The defaults may already have marked these as restored, so the flags are reset to let
        // applyRemembered() work through the loaded choices.
        _restoredAudio = false;
        _restoredSubtitle = false;
        _restoredSecondLine = false;
        if (_choices.subtitleDelayMs != _delayMs) {
            _delayMs = _choices.subtitleDelayMs;
            emit delayChanged();
        }
    }
    emit sourcesChanged();
    applyRemembered();
}

void PlayerTracks::setController(VideoPlaybackComponent* controller) {
    // Without this, the previous controller's track changes would still trigger restoring here.
    if (_controller)
        disconnect(_controller, nullptr, this, nullptr);
    _controller = controller;
    if (!controller)
        return;
    connect(controller, &VideoPlaybackComponent::tracksChanged, this, [this] {
        emit sourcesChanged();
        applyRemembered();
    });
    emit sourcesChanged();
    // The new controller may already have its tracks listed, in which case no further signal needs
    // to come.
    applyRemembered();
}

void PlayerTracks::end() {
    // Makes a second call harmless, as the destructor also calls end().
    if (!_active)
        return;
    // Cleared first, so that results arriving from here on are ignored by the callbacks that check
    // it.
    _active = false;
    _delayNotice.stop();
    // The extractions belong to their coroutines and may be finished and deleted; QPointer then
    // reads as null.
    for (const QPointer<SubtitleTrackExtraction>& extraction : std::as_const(_extractions))
        if (extraction)
            extraction->cancel();
    _extractions.clear();
    if (_controller)
        disconnect(_controller, nullptr, this, nullptr);
}

void PlayerTracks::listFiles(const QString& selectCode) {
    // The background job works on a copy of the path, so it doesn't touch this object from another
    // thread.
    const QString mediaPath = _mediaPath;
    auto listing = Background::run([mediaPath] { return EntrySubtitleFiles::list(mediaPath); });
    QCoro::connect(attempt(std::move(listing)), this,
                   [this, selectCode](const Attempt<QList<EntrySubtitleFiles::File>>& listed) {
                       if (listed.failed()) {
                           Log::line(QStringLiteral("Error listing subtitle files: ") +
                                     listed.error);
                           // A failed listing still counts as an empty one. Otherwise _filesListed
                           // would stay false and remembered subtitles would wait for ever.
                           applyFiles({}, selectCode);
                       } else {
                           applyFiles(*listed.value, selectCode);
                       }
                   });
}

void PlayerTracks::applyFiles(const QList<EntrySubtitleFiles::File>& files,
                              const QString& selectCode) {
    if (!_active)
        return;
    _files = files;
    _filesListed = true;
    emit sourcesChanged();
    // Choosing comes before applyRemembered() because it sets _userChose, which keeps the
    // remembered subtitle from replacing this file.
    if (!selectCode.isEmpty())
        choosePrimary(selectCode);
    applyRemembered();
}

// Matches by stream index, which the codes carry, and not by the track id used for audio.
std::optional<MediaTrack> PlayerTracks::subtitleTrack(int streamIndex) const {
    if (!_controller)
        return std::nullopt;
    for (const MediaTrack& track : _controller->tracks())
        if (track.isTextSubtitle() && track.streamIndex == streamIndex)
            return track;
    return std::nullopt;
}

// Answers for the present moment: a track code can become valid once the engine lists its tracks,
// and a file code once the listing is in.
bool PlayerTracks::sourceExists(const QString& code) const {
    if (code.startsWith(trackPrefix))
        return subtitleTrack(code.mid(trackPrefix.size()).toInt()).has_value();
    if (code.startsWith(filePrefix)) {
        const QString path = code.mid(filePrefix.size());
        return std::any_of(
            _files.cbegin(), _files.cend(),
            [&path](const EntrySubtitleFiles::File& file) { return file.path == path; });
    }
    if (code.startsWith(servicePrefix))
        return storedServiceLanguages().contains(code.mid(servicePrefix.size()));
    return false;
}

// Can run repeatedly as information arrives. The _restored flags make each part happen once, and a
// part whose source isn't there yet leaves its flag unset for a later call.
void PlayerTracks::applyRemembered() {
    if (!_active)
        return;
    // The track the request names shows as soon as the engine lists it, over what is remembered.
    if (!_shownTrack.isEmpty() && sourceExists(_shownTrack))
        choosePrimary(std::exchange(_shownTrack, QString()));
    // The requested track above doesn't depend on stored choices, so it is handled before this
    // check.
    if (!_choicesReady)
        return;
    // If the remembered id isn't among the tracks, the flag stays false and the next tracksChanged
    // tries again.
    if (!_restoredAudio && _choices.audioTrack && _controller) {
        for (const MediaTrack& track : _controller->tracks()) {
            if (track.kind != MediaTrack::Kind::Audio || track.id != *_choices.audioTrack)
                continue;
            if (!track.selected)
                _controller->selectAudioTrack(track.id);
            _restoredAudio = true;
        }
    }
    // The file list is needed even for the default, which picks the first file. A requested track
    // that is still awaited also blocks this, so a remembered subtitle doesn't show in its place.
    if (!_restoredSubtitle && _filesListed && !_userChose && _shownTrack.isEmpty()) {
        if (!_choices.subtitle) {
            // Nothing chosen yet: a subtitle file kept with the entry shows by itself.
            if (!_files.isEmpty())
                setPrimary(fileCode(_files.first().path));
            _restoredSubtitle = true;
        } else if (!isSourceCode(*_choices.subtitle)) {
            // "off" and "service" both leave the primary line without a source from here.
            setPrimary(QString());
            _restoredSubtitle = true;
        } else if (sourceExists(*_choices.subtitle)) {
            // Uses setPrimary() rather than choosePrimary(), so restoring is neither saved nor
            // counted as the user's choice.
            setPrimary(*_choices.subtitle);
            _restoredSubtitle = true;
        }
    }
    // A remembered "service:" code is found through the identity, so it can't be restored before
    // that is known.
    if (!_restoredSecondLine && _filesListed && !_userChose && !_choices.secondLine.isEmpty() &&
        sourceExists(_choices.secondLine)) {
        setSecondary(_choices.secondLine);
        _restoredSecondLine = true;
    }
}

QStringList PlayerTracks::storedServiceLanguages() const {
    QStringList languages;
    if (_identity.isEmpty())
        return languages;
    // Captions are found by keys of the form identity_language. With identity "abc", "abc_English"
    // gives "English", while "abc_player_choices" has the same start but holds the choices and is
    // skipped.
    const QString prefix = _identity + QLatin1Char('_');
    for (const QString& key : PreferencesStore::instance().keys())
        if (key.startsWith(prefix) && key != _identity + choicesSuffix)
            languages.append(key.mid(prefix.size()));
    languages.sort();
    return languages;
}

QVariantList PlayerTracks::sources() const {
    QVariantList list;
    if (_controller) {
        for (const MediaTrack& track : _controller->tracks()) {
            // The code is built from the stream index, so a track without one can't be offered.
            if (!track.isTextSubtitle() || track.streamIndex < 0)
                continue;
            list.append(QVariantMap{
                {QStringLiteral("code"), trackPrefix + QString::number(track.streamIndex)},
                {QStringLiteral("kind"), QStringLiteral("track")},
                {QStringLiteral("languageName"), LanguageTag::englishName(track.language)},
                {QStringLiteral("title"), track.title},
                {QStringLiteral("number"), track.id},
                {QStringLiteral("fileName"), QString()}});
        }
    }
    // File entries carry the same keys as tracks, with empty or zero values where a key doesn't
    // apply.
    for (const EntrySubtitleFiles::File& file : _files)
        list.append(QVariantMap{
            {QStringLiteral("code"), fileCode(file.path)},
            {QStringLiteral("kind"), QStringLiteral("file")},
            {QStringLiteral("languageName"), LanguageTag::englishName(file.languageTag)},
            {QStringLiteral("title"), QString()},
            {QStringLiteral("number"), 0},
            {QStringLiteral("fileName"), QFileInfo(file.path).fileName()}});
    return list;
}

// Adds stored service captions to the common list; they can be loaded as a second line but not
// through choosePrimary().
QVariantList PlayerTracks::secondLineSources() const {
    QVariantList list = sources();
    for (const QString& language : storedServiceLanguages())
        list.append(QVariantMap{{QStringLiteral("code"), servicePrefix + language},
                                {QStringLiteral("kind"), QStringLiteral("service")},
                                {QStringLiteral("languageName"), language},
                                {QStringLiteral("title"), QString()},
                                {QStringLiteral("number"), 0},
                                {QStringLiteral("fileName"), QString()}});
    return list;
}

void PlayerTracks::serviceCaptionsChanged() {
    // The language list is read from the store on each request, so a signal is enough to refresh
    // it.
    emit sourcesChanged();
}

void PlayerTracks::chooseAudioTrack(int id) {
    if (!_active || !_controller)
        return;
    _controller->selectAudioTrack(id);
    _userChose = true;
    _choices.audioTrack = id;
    remember();
}

void PlayerTracks::choosePrimary(const QString& code) {
    if (!_active)
        return;
    _userChose = true;
    // Turning subtitles off is stored as "off", because an unset value means nothing was chosen
    // and would let a kept file show by itself next time.
    _choices.subtitle = code.isEmpty() ? QStringLiteral("off") : code;
    remember();
    setPrimary(isSourceCode(code) ? code : QString());
}

void PlayerTracks::serviceChosen(bool off) {
    if (!_active)
        return;
    _userChose = true;
    // Records which of the two it was, although the primary line is emptied in both cases.
    _choices.subtitle = off ? QStringLiteral("off") : QStringLiteral("service");
    remember();
    setPrimary(QString());
}

void PlayerTracks::chooseSecondary(const QString& code) {
    if (!_active)
        return;
    _userChose = true;
    // An empty code is stored as it is; applyRemembered() then restores no second line.
    _choices.secondLine = code;
    remember();
    setSecondary(code);
}

void PlayerTracks::shiftDelay(int steps) {
    if (!_active || steps == 0)
        return;
    _userChose = true;
    // Steps add up: two calls with 1 and one with -1 leave the delay one delayStepMs later than
    // before.
    _delayMs += steps * delayStepMs;
    _choices.subtitleDelayMs = _delayMs;
    remember();
    emit delayChanged();
    _delayShown = true;
    emit delayShownChanged();
    _delayNotice.start(Timing::current().toast);
}

QString PlayerTracks::delaySeconds() const {
    const QString sign = _delayMs > 0   ? QStringLiteral("+")
                         : _delayMs < 0 ? QStringLiteral("\u2212")
                                        : QString();
    // The sign is put in front separately, hence the absolute value: 250 ms gives "+0.25", -1500
    // ms gives a true minus sign and "1.50", and zero has no sign. The decimal mark follows the
    // locale.
    return sign + QLocale().toString(std::abs(_delayMs) / 1000.0, 'f', 2);
}

void PlayerTracks::setPrimary(const QString& code) {
    if (code == _primary)
        return;
    _primary = code;
    // Announced before loading, so the new code is visible while its cues may still be missing;
    // loaded() signals again when they arrive.
    emit primaryChanged();
    if (!code.isEmpty())
        load(code);
}

void PlayerTracks::setSecondary(const QString& code) {
    if (code == _secondary)
        return;
    _secondary = code;
    emit secondaryChanged();
    // Both lines share the cache, so a source already read for the primary line isn't read again.
    if (!code.isEmpty())
        load(code);
}

void PlayerTracks::load(const QString& code) {
    // Skips a source whose cues are cached or whose reading is under way.
    if (_cues.contains(code) || _loading.contains(code))
        return;
    // Service captions are read directly from storage without a background job, so they don't
    // enter _loading. Missing captions are thrown as an error to share the failure path below.
    if (code.startsWith(servicePrefix)) {
        try {
            const auto stored =
                CaptionStorage::getStoredCaptions(_identity, code.mid(servicePrefix.size()));
            if (!stored)
                throw AppError(QStringLiteral("No captions are kept for this language."));
            loaded(code, CaptionCue::fromCaptions(*stored));
        } catch (...) {
            loadFailed(code, describeCurrentError());
        }
        return;
    }
    _loading.insert(code);
    if (code.startsWith(trackPrefix)) {
        const std::optional<MediaTrack> track = subtitleTrack(code.mid(trackPrefix.size()).toInt());
        if (!track) {
            // The code must leave _loading on failure too, or a later attempt to show it would be
            // skipped as still running.
            _loading.remove(code);
            loadFailed(code, QStringLiteral("The subtitle track is not in the file."));
            return;
        }
        auto extraction = std::make_unique<SubtitleTrackExtraction>();
        // The pointer is noted before ownership moves into the coroutine, so end() can cancel a
        // running extraction.
        _extractions.append(extraction.get());
        QCoro::connect(
            readTrack(std::move(extraction), _mediaPath, track->streamIndex, track->codec), this,
            [this, code](const Attempt<QList<CaptionCue>>& read) {
                _loading.remove(code);
                if (read.failed())
                    loadFailed(code, read.error);
                else
                    loaded(code, *read.value);
            });
        return;
    }
    const QString path = code.mid(filePrefix.size());
    auto reading = Background::run([path] { return SubtitleFileReader::readFile(path); });
    QCoro::connect(
        attempt(std::move(reading)), this, [this, code](const Attempt<SubtitleFileContent>& read) {
            _loading.remove(code);
            if (read.failed())
                return loadFailed(code, read.error);
            const SubtitleFileContent& content = *read.value;
            // Reading can fail in two ways: the job itself fails, or it finishes and reports an
            // error in its content.
            if (!content.ok())
                return loadFailed(code, content.error);
            // A guessed encoding is mentioned once per file on this screen, even if the file is
            // read again.
            if (content.encodingAssumed && _active && !_encodingTold.contains(code)) {
                _encodingTold.insert(code);
                SnackBarHelper::instance().showCustomSnackBar(
                    QStringLiteral("info"),
                    QStringLiteral("The subtitle file does not say how its text is "
                                   "encoded; it was read as ") +
                        content.encoding + QStringLiteral(". Letters may show wrongly."));
            }
            loaded(code, content.cues);
        });
}

void PlayerTracks::loaded(const QString& code, const QList<CaptionCue>& cues) {
    // Cues that arrive after end() are dropped.
    if (!_active)
        return;
    _cues.insert(code, cues);
    // The code hasn't changed here, but its cues have just become available, so the signal is
    // repeated for its listeners.
    if (code == _primary)
        emit primaryChanged();
    if (code == _secondary)
        emit secondaryChanged();
}

void PlayerTracks::loadFailed(const QString& code, const QString& error) {
    // Logged before the _active check, so failures after end() still leave a trace.
    Log::line(QStringLiteral("Error loading subtitles ") + code + QStringLiteral(": ") + error);
    if (!_active)
        return;
    // The user is told just when the source is still selected; if they have switched away, the
    // failure stays in the log. This must come before the lines are cleared, since clearing would
    // make the test false.
    if (code == _primary || code == _secondary)
        showError(QStringLiteral("Could not show the subtitles: ") + error);
    if (code == _primary) {
        // Clears the line on screen but leaves _choices alone, so the remembered source is tried
        // again at the next opening.
        _primary.clear();
        emit primaryChanged();
    }
    if (code == _secondary) {
        _secondary.clear();
        emit secondaryChanged();
    }
}

void PlayerTracks::openSubtitleFile(const QUrl& file) {
    if (!_active)
        return;
    // Anything that isn't a local file is passed on as its URL text.
    const QString source = file.isLocalFile() ? file.toLocalFile() : file.toString();
    const QString mediaPath = _mediaPath;
    // Copying the file and reading its language from the name happen in the background, on copies
    // of both strings.
    auto adding = Background::run([mediaPath, source] {
        return EntrySubtitleFiles::add(
            mediaPath, source, EntrySubtitleFiles::languageTagIn(QFileInfo(source).fileName()));
    });
    QCoro::connect(attempt(std::move(adding)), this, [this](const Attempt<QString>& added) {
        if (!_active)
            return;
        if (added.failed()) {
            Log::line(QStringLiteral("Error keeping subtitle file: ") + added.error);
            showError(QStringLiteral("Could not open the subtitle file: ") + added.error);
            return;
        }
        // A file read before under the same name may have been replaced.
        _cues.remove(fileCode(*added.value));
        // Lists again instead of choosing directly, so the new file is in the source list by the
        // time applyFiles() selects it.
        listFiles(fileCode(*added.value));
        SubtitleFileIndex::instance().sync();
    });
}

void PlayerTracks::remember() {
    // Without an identity there is no key to save under; the choices stay in memory, and adopt()
    // saves them once one is known.
    if (!_identity.isEmpty())
        _choices.save(_identity);
}
