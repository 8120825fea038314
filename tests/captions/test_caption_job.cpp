/*
 * Runs the caption job against a scripted local media service and checks what it leaves behind:
 * shown cues, banners, snack bar messages, log lines, stored captions and the requests that
 * reached the service. Most tests script the replies, get a screen state from screenFor(), choose
 * a language and wait for the outcome; one builds the job directly on a fake playback. The home
 * folder, history database and generated clips are shared by the whole run, while the service, the
 * preferences and the recorded lists start afresh in init(). Waits are counted in poll periods
 * from Timing, so they must be read after init() has set the scale.
 */
#include "CaptionPlayback.h"
#include "CaptionStorage.h"
#include "PreferencesStore.h"
#include "SnackBarHelper.h"
#include "SrtFormat.h"
#include "Timing.h"
#include "VideoHistoryDatabaseHelper.h"
#include "VideoPlayerScreenState.h"
#include "player/MediaClips.h"
#include "support/StdoutCapture.h"
#include "support/TaskRunner.h"
#include "support/TempHome.h"
#include "support/fake_service/FakeMediaService.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QtTest>

// The caption job on a player screen state (no view, no playback instance): every path of the
// job against the fake media service, with real FFmpeg on generated clips.
namespace {

const QByteArray captionsPath("/v2/captions");
const QByteArray uploadPath("/v1/mp3");

// Builds the map that a language choice hands to languageChosen(). The flags start false on
// purpose: the first test checks that the job sets isCaption itself.
QVariantMap language(const QString& nameEn, const QString& code) {
    return {{"language_code", code},
            {"language_name_en", nameEn},
            {"language_name_local", nameEn},
            {"selected", false},
            {"isCaption", false}};
}

QString cue(int index) {
    return QStringLiteral(R"({"start_time": "00:00:0%1,000", "end_time": "00:00:0%2,000", )"
                          R"("text": "Line %1"})")
        .arg(index)
        .arg(index + 1);
}

// A captions answer; `cues` are the cue numbers in document order, under names that sort the
// other way.
FakeReply answer(const QString& completion, QList<int> cues = {}, bool indexed = false,
                 bool translated = false) {
    // `completion` goes into the JSON without quotes, so "40" becomes a number, while a test that
    // passes a quoted "forty" gets a string where the job expects a number.
    QStringList members;
    // Cue 1 is named "y", cue 2 "x" and cue 3 "w". For {1, 2, 3} a reader that went by sorted
    // names would return 3, 2, 1, so comparing with cuesNumbered({1, 2, 3}) proves that document
    // order is kept.
    for (int index : cues)
        members << QStringLiteral("\"%1\": %2").arg(QChar(u'z' - index)).arg(cue(index));
    const QString body = QStringLiteral(R"({"captions": {%1}, "completion_percentage": %2, )"
                                        R"("indexed": %3, "translated": %4})")
                             .arg(members.join(QStringLiteral(", ")), completion,
                                  indexed ? "true" : "false", translated ? "true" : "false");
    return FakeReply::json(200, body.toUtf8());
}

// The parsed counterpart of cue(). Times and text must stay in step with the JSON there, since the
// tests compare these cues with what the job read from answer().
QList<GeneratedCaption> cuesNumbered(QList<int> numbers) {
    QList<GeneratedCaption> cues;
    for (int index : numbers)
        cues.append({QStringLiteral("00:00:0%1,000").arg(index),
                     QStringLiteral("00:00:0%1,000").arg(index + 1),
                     QStringLiteral("Line %1").arg(index)});
    return cues;
}

// Whether `lines` holds `expected` in this order, other lines between them allowed.
bool inOrder(const QStringList& lines, const QStringList& expected) {
    // `at` counts the expected lines found so far and moves on only at a match. Lines a, x, b
    // against a, b take it from 0 to 1, 1 and 2. An expected line listed twice needs two separate
    // matches, and an empty list always passes.
    qsizetype at = 0;
    for (const QString& line : lines) {
        if (at < expected.size() && line == expected[at])
            ++at;
    }
    // Names the first line that was not found after the ones before it; it may still be in the
    // log, but too early.
    if (at < expected.size())
        qWarning("Missing in order: %s", qPrintable(expected[at]));
    return at == expected.size();
}

// The processes whose command line mentions `text`.
int processesMentioning(const QString& text) {
    // Reads the Linux process table. The arguments in a cmdline file are separated by null bytes,
    // so `text` has to lie within a single argument, as a clip path does.
    int found = 0;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        // Names such as "self" convert to 0 and are skipped, so a process is not counted twice. A
        // process that ends after the folder was listed fails to open and is left out.
        if (pid.toInt() > 0 && cmdline.open(QIODevice::ReadOnly) &&
            cmdline.readAll().contains(text.toUtf8()))
            ++found;
    }
    return found;
}

// The video as the job sees it, playing or paused by the test.
class FakePlayback : public CaptionPlayback {
public:
    // Public, so that a test can set the state before the job starts and read afterwards what the
    // job did to it.
    bool playing = false;
    bool isPlaying() const override { return playing; }
    void play() override { playing = true; }
    void pause() override { playing = false; }
};

} // namespace

// Qt Test finds the private slots by name: initTestCase() runs once, init() and cleanup() run
// around each test and each of its data rows, and a slot ending in _data supplies the rows for the
// test of the same name.
class TestCaptionJob : public QObject {
    Q_OBJECT

    std::unique_ptr<TempHome> _home;
    // Replaced in init() and destroyed in cleanup(), so request counts and queued replies begin at
    // nothing for each data row.
    std::unique_ptr<FakeMediaService> _service;
    MediaClips _clips;
    // One entry per change of the banners, in order. An empty string stands for a moment with no
    // banner shown, which is different from an empty list, where nothing ever changed.
    QStringList _banners;
    // Snack bar texts in the order shown, from whichever screen state raised them.
    QStringList _messages;

    VideoHistoryDatabaseHelper& database() { return VideoHistoryDatabaseHelper::instance(); }

    // A screen state for `path` whose hash is known (unless told otherwise); its history row
    // exists.
    std::unique_ptr<VideoPlayerScreenState>
    screenFor(const QString& path, const QString& contentId = {}, bool identified = true) {
        // Waits for the row to be written before the state exists, because tests later read the
        // content id back from this row by its path.
        awaitTask(database().insertVideo(HistoryRecord{
            {"title", "Sine clip"}, {"duration", 3}, {"path", path}, {"isVideo", 1}}));
        auto state = std::make_unique<VideoPlayerScreenState>();
        state->setRequest(PlayRequest{.title = QStringLiteral("Sine clip"),
                                      .path = path,
                                      .contentUrl = QStringLiteral("local/") + path,
                                      .contentId = std::nullopt,
                                      .startPosition = 0});
        // With an id given here the job goes straight to the captions request. Left empty, it
        // first has to extract the audio and upload it to get one.
        state->setKnownContentId(contentId);
        // Identification finishes later, so the wait lets the caller use fileHash() at once, for
        // example to store captions under it. A caller that passes false sees the time before the
        // hash is known and calls identifyMedia() itself.
        if (identified) {
            state->identifyMedia();
            // Recorded as a failure without leaving the helper, which must return the state.
            QTest::qVerify(
                QTest::qWaitFor([&state] { return !state->fileHash().isEmpty(); }, 10000),
                "the file hash is known", "", __FILE__, __LINE__);
        }
        CaptionBanners* banners = state->captionJob()->banners();
        // Connected only now, so changes during identification are not recorded. The captured
        // pointer is used only while the banners object itself is signalling, so it is valid
        // whenever the lambda runs.
        connect(banners, &CaptionBanners::changed, this, [this, banners] {
            QStringList shown;
            if (banners->generating())
                shown << "generating";
            if (banners->revising())
                shown << "revising";
            if (banners->revisionComplete())
                shown << "complete";
            if (banners->delayed())
                shown << "delayed";
            // Banners shown together make one entry, such as "revising+complete", so a test that
            // looks for the exact text "complete" requires that banner to stand alone.
            _banners << shown.join('+');
        });
        return state;
    }

    // The job's temporary folders in the app folder. An empty list is how the tests see that a job
    // has cleaned up after itself, whether it succeeded, failed or was left.
    QStringList jobFolders() const {
        return QDir(_home->appFolder())
            .entryList({QStringLiteral("caption_job_*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    }

    // Counts requests as they arrive, whether or not their delayed reply has gone out;
    // cuesStoredWhenLeavingMidRequest relies on this to leave while an answer is pending.
    int captionRequests() const { return _service->requestsTo(captionsPath).size(); }

private slots:
    void initTestCase() {
        // One home for the whole run: the history database stays open on it.
        _home = std::make_unique<TempHome>();
        // The snack bar helper is one shared instance, so this connection is made once. Made in
        // init(), it would add up, and later tests would record each message several times.
        connect(&SnackBarHelper::instance(), &SnackBarHelper::shown, this,
                [this](const QString& message) { _messages << message; });
    }

    void init() {
        // Captions are kept in the preferences under the file hash and language. Tests share clips
        // and so share hashes, and a leftover entry would make the next test find stored captions
        // instead of starting a job.
        for (const QString& key : PreferencesStore::instance().keys())
            PreferencesStore::instance().remove(key);
        QDir(_home->appFolder() + "/Captions").removeRecursively();
        _service = std::make_unique<FakeMediaService>();
        QVERIFY(_service->listen());
        _service->useForAllServices();
        // The standing answer for uploads; a test that needs another one overrides it. Captions
        // have no such default, so each test that expects caption requests scripts its own
        // replies.
        _service->setReply(uploadPath, FakeReply::json(200, R"({"content_id": "c-1"})"));
        // Polls far apart compared with a local request, so answers come in the order asked.
        Timing::setScale(20);
        _banners.clear();
        _messages.clear();
    }

    // The screen state or job a test created is a local of that test and is already gone here, so
    // the service outlives the objects that send requests to it.
    void cleanup() {
        Timing::setScale(1.0);
        _service.reset();
    }

    void extractsUploadsAndPollsUntilIndexed() {
        const QString clip = _clips.clip(3);
        // Queued replies are used one per request, and after them the reply from setReply()
        // answers all further requests. Here requests one to four get 0, 40, 100 and 100, and the
        // fifth is the first to say indexed.
        _service->queueReply(captionsPath, answer("0"));
        _service->queueReply(captionsPath, answer("40", {2, 1}));
        _service->queueReply(captionsPath, answer("100.0", {1, 2, 3}));
        _service->queueReply(captionsPath, answer("100.0", {1, 2, 3}));
        _service->setReply(captionsPath, answer("100.0", {1, 2, 3, 4}, true));
        StdoutCapture log;
        auto state = screenFor(clip, {}, false);
        CaptionJob* job = state->captionJob();

        // The hash is not known yet: nothing is looked up until it is.
        job->languageChosen(language("English", "en"));
        QVERIFY(job->subtitlesEnabled());
        // The choice came in with the code "en", but the job holds it as "english".
        QCOMPARE(job->selectedLanguage()->language_code, QStringLiteral("english"));
        QVERIFY(job->selectedLanguage()->isCaption);
        QVERIFY(log.lines().filter("No captions found").isEmpty());
        state->identifyMedia();
        QTRY_VERIFY_WITH_TIMEOUT(!state->fileHash().isEmpty(), 10000);
        // The key under which captions are stored: file hash, underscore, English language name.
        const QString key = state->fileHash() + "_English";

        QTRY_VERIFY_WITH_TIMEOUT(_banners.contains("complete"), 20000);
        // The completion banner goes away without any action by the user, leaving no banner as the
        // last entry.
        QTRY_COMPARE(_banners.last(), QString());
        // Cue 4 occurs only in the indexed answer, so its presence shows that the revised captions
        // replaced those shown at 100 percent.
        QCOMPARE(job->captions(), cuesNumbered({1, 2, 3, 4}));
        QCOMPARE(state->knownContentId(), QStringLiteral("c-1"));
        // The id from the upload must reach both the screen state and the history row.
        QCOMPARE(awaitTask(database().getVideoByPath(clip))->value("content_id").toString(),
                 QStringLiteral("c-1"));
        QVERIFY(!job->isProcessingCaptions());
        QCOMPARE(_messages, QStringList());

        const FakeRequest upload = _service->requestsTo(uploadPath).value(0);
        QCOMPARE(upload.part("file")->fileName, QByteArray("temp_audio.mp3"));
        QCOMPARE(upload.part("file")->contentType, QByteArray("audio/mpeg"));
        // A size well above an empty or header-only file shows that FFmpeg really extracted the
        // sound of the clip.
        QVERIFY(upload.part("file")->size > 10000);
        QCOMPARE(upload.part("content_url")->body, ("local/" + clip).toUtf8());
        QCOMPARE(upload.part("original_file_format")->body, QByteArray("NA"));
        QVERIFY(jobFolders().isEmpty());

        QCOMPARE(CaptionStorage::getStoredCaptions(state->fileHash(), "English").value(),
                 cuesNumbered({1, 2, 3, 4}));
        QFile srt(_home->appFolder() + "/Captions/Sine clip_English.srt");
        QVERIFY(srt.open(QIODevice::ReadOnly));
        QCOMPARE(srt.readAll(), SrtFormat::write(cuesNumbered({1, 2, 3, 4})).toUtf8());

        // The first answer of 100 percent ends the fast polls, the second is read by the first
        // slow poll, and the indexed one by the second slow poll, which stops the job.
        QVERIFY(inOrder(
            log.lines(),
            {"No captions found for key: " + key,
             "Successfully updated content_id for filePath " + clip + " with contentID: c-1",
             "Temporary audio file deleted.",
             "Requesting captions for content_id: c-1 with language: English",
             "Initial completionPercentage: 0", "Polling for captions with content_id: c-1",
             "Polling completionPercentage: 40, indexed: false, translated: false",
             "SRT captions stored at: " + srt.fileName(),
             "Polling completionPercentage: 100.0, indexed: false, translated: false",
             "Switching to slow polling as completion is 100% but not fully indexed/translated.",
             "Slow polling indexed: false, translated: false",
             "Slow polling indexed: true, translated: false",
             "Captions are now indexed. Stopping polling."}));
        // The empty entries matter: there is a moment without a banner between generating and
        // revising, and another after completion.
        QVERIFY(inOrder(_banners, {"generating", "", "revising", "complete", ""}));

        // Every timer has stopped.
        const int requests = captionRequests();
        // Three slow periods leave room for about three more requests, so a timer that still ran
        // would change the count.
        QTest::qWait(3 * Timing::current().captionPollSlow);
        QCOMPARE(captionRequests(), requests);
    }

    // Rows for storedCaptionsNeedNoNewJob(), which stands further down; Qt Test pairs the two by
    // name, not by position.
    void storedCaptionsNeedNoNewJob_data() {
        QTest::addColumn<bool>("indexed");
        QTest::newRow("indexed") << true;
        QTest::newRow("not indexed") << false;
    }

    void storedCheckNot200StartsAJobWithTheKnownId() {
        auto state = screenFor(_clips.clip(3), QStringLiteral("c-9"));
        awaitTask(CaptionStorage::storeCaptions(cuesNumbered({1, 2}), state->fileHash(),
                                                "Sine clip", "English"));
        // This answers the check of the stored captions. The failed check makes the job start as
        // if nothing were stored, and the next requests get 0 percent.
        _service->queueReply(captionsPath, FakeReply::json(404, R"({"message": "gone"})"));
        _service->setReply(captionsPath, answer("0"));
        StdoutCapture log;
        CaptionJob* job = state->captionJob();
        job->languageChosen(language("English", "en"));
        // Three requests are the failed check, the first request of the new job and at least one
        // poll.
        QTRY_VERIFY(captionRequests() >= 3);
        QVERIFY(inOrder(log.lines(), {"Using existing contentID for captions: c-9",
                                      "Requesting captions for content_id: c-9 with language: "
                                      "English",
                                      "Polling for captions with content_id: c-9"}));
        QVERIFY(_banners.contains("generating"));
        // The known id c-9 is used again, so no audio is sent.
        QVERIFY(_service->requestsTo(uploadPath).isEmpty());
        QCOMPARE(_messages, QStringList());
    }

    void userPauseSurvivesTheJob_data() {
        QTest::addColumn<bool>("playingBefore");
        QTest::newRow("playing: paused for the job, resumed") << true;
        QTest::newRow("paused by the user: stays paused") << false;
    }
    void userPauseSurvivesTheJob() {
        QFETCH(bool, playingBefore);
        _service->queueReply(captionsPath, answer("0"));
        _service->queueReply(captionsPath, answer("40", {1}));
        _service->setReply(captionsPath, answer("100", {1, 2}, true, true));
        // Declared before the job, so it is destroyed after it and the reference the job was given
        // stays valid.
        FakePlayback playback;
        playback.playing = playingBefore;
        CaptionJob job(playback, nullptr);
        // The path leads nowhere on purpose. Hash and content id are supplied, so the job has no
        // need to read the file or upload anything.
        job.setMedia(CaptionMedia{"/nowhere/clip.mp4", "local/clip", "Sine clip",
                                  QStringLiteral("hash-15"), QStringLiteral("c-15")});
        // Tells the job that the pause is the user's own, which it must not undo when the captions
        // arrive.
        if (!playingBefore)
            job.playPressed(true);
        job.languageChosen(language("English", "en"));
        // Checked without waiting: the job pauses the video within languageChosen() itself, before
        // any answer is in.
        QVERIFY(!playback.playing);
        QTRY_COMPARE_WITH_TIMEOUT(job.captions(), cuesNumbered({1}), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(job.banners()->revisionComplete(), 10000);
        // By the time the revision is complete a video that was playing has been started again,
        // and one the user paused is still paused.
        QCOMPARE(playback.playing, playingBefore);
        job.end();
    }

    void pollsFastThenSlow() {
        _service->queueReply(captionsPath, answer("0"));
        _service->queueReply(captionsPath, answer("50", {1}));
        _service->queueReply(captionsPath, answer("100", {1, 2}));
        _service->setReply(captionsPath, answer("100", {1, 2}));
        auto state = screenFor(_clips.clip(3), QStringLiteral("c-13"));
        CaptionJob* job = state->captionJob();
        const int fast = Timing::current().captionPollFast;
        const int slow = Timing::current().captionPollSlow;
        // Collects the periods of the running poll timers and ignores timers with other intervals.
        // Comparing the whole set with {fast} or {slow} also proves that the two kinds of polling
        // never overlap at that moment.
        const auto pollPeriods = [job, fast, slow] {
            QSet<int> periods;
            for (QTimer* timer : job->findChildren<QTimer*>())
                if (timer->isActive() && (timer->interval() == fast || timer->interval() == slow))
                    periods << timer->interval();
            return periods;
        };
        job->languageChosen(language("English", "en"));
        QTRY_COMPARE(pollPeriods(), QSet<int>{fast});
        QTRY_VERIFY_WITH_TIMEOUT(job->banners()->revising(), 10000);
        QTRY_COMPARE(pollPeriods(), QSet<int>{slow});
        state->leave();
        // Compared without waiting, since leaving has to stop the timers before it returns.
        QCOMPARE(pollPeriods(), QSet<int>{});
    }

    void cuesStoredWhenLeavingMidRequest_data() {
        QTest::addColumn<int>("answeredBefore");
        // The first request, or a slow poll after the switch at 100 %.
        QTest::newRow("first request") << 0;
        // Two answered requests, 0 and then 100 percent without flags, bring the job to slow
        // polling; the third request is the one left open.
        QTest::newRow("slow poll") << 2;
    }
    void cuesStoredWhenLeavingMidRequest() {
        QFETCH(int, answeredBefore);
        if (answeredBefore > 0) {
            _service->queueReply(captionsPath, answer("0"));
            _service->queueReply(captionsPath, answer("100", {1}));
        }
        FakeReply late = answer("100", {1, 2, 3});
        // Two slow periods give the test time to see the request arrive and leave before its
        // answer is sent.
        late.delayMs = 2 * Timing::current().captionPollSlow;
        _service->setReply(captionsPath, late);
        auto state = screenFor(_clips.clip(3), QStringLiteral("c-14"));
        state->captionJob()->languageChosen(language("English", "en"));
        QTRY_VERIFY_WITH_TIMEOUT(captionRequests() == answeredBefore + 1, 10000);
        state->leave();
        // Before the late answer the store holds nothing in the first row and cue 1 alone in the
        // second. Neither equals the three cues, so the wait ends only when the late answer has
        // been stored.
        QTRY_VERIFY_WITH_TIMEOUT(CaptionStorage::getStoredCaptions(state->fileHash(), "English") ==
                                     std::optional(cuesNumbered({1, 2, 3})),
                                 10000);
        // The late cues are stored but not shown: the job still holds none in the first row and
        // one in the second.
        QVERIFY(state->captionJob()->captions().size() <= 1);
    }

    void storedCaptionsNeedNoNewJob() {
        QFETCH(bool, indexed);
        auto state = screenFor(_clips.clip(3), QStringLiteral("c-9"));
        awaitTask(CaptionStorage::storeCaptions(cuesNumbered({1, 2}), state->fileHash(),
                                                "Sine clip", "English"));
        // The answer to the check of the stored captions. Indexed ends the matter there; not
        // indexed means a revision is still to come, and the job polls for it.
        _service->queueReply(captionsPath, answer("100", {}, indexed));
        _service->queueReply(captionsPath, answer("100", {1, 2}, false, true));
        _service->setReply(captionsPath, answer("100", {1, 2, 3}, true, true));
        CaptionJob* job = state->captionJob();
        job->languageChosen(language("English", "en"));
        // Compared straight after the choice, so the stored cues must show before the service has
        // answered.
        QCOMPARE(job->captions(), cuesNumbered({1, 2}));
        QTRY_COMPARE(captionRequests(), 1);
        if (indexed) {
            QTest::qWait(3 * Timing::current().captionPollFast);
            QCOMPARE(captionRequests(), 1);
            // No banner ever changed, so the user sees nothing of the check. The answer had no
            // cues, and the stored ones must not be emptied by it.
            QCOMPARE(_banners, QStringList());
            QCOMPARE(job->captions(), cuesNumbered({1, 2}));
        } else {
            QTRY_VERIFY(_banners.contains("complete"));
            QVERIFY(inOrder(_banners, {"revising", "complete"}));
            QCOMPARE(job->captions(), cuesNumbered({1, 2, 3}));
        }
        QVERIFY(_service->requestsTo(uploadPath).isEmpty());
        QVERIFY(!_banners.contains("generating"));
    }

    void aRequestWithACaptionLanguageShowsItsStoredCaptionsAtOnce() {
        const QString clip = _clips.clip(3);
        // This screen state serves only to create the history row and work out the hash; it is
        // destroyed at the end of the statement.
        const QString hash = screenFor(clip)->fileHash();
        awaitTask(CaptionStorage::storeCaptions(cuesNumbered({1, 2}), hash, "Sine clip", "French"));
        VideoPlayerScreenState state;
        state.setRequest(PlayRequest{.title = QStringLiteral("Sine clip"),
                                     .path = clip,
                                     .contentUrl = QStringLiteral("local/") + clip,
                                     .contentId = std::nullopt,
                                     .startPosition = 64500,
                                     .captionLanguage = QStringLiteral("French")});
        CaptionJob* job = state.captionJob();
        // The language from the request counts as chosen before the media is identified; the cues
        // follow once the hash is known.
        QVERIFY(job->subtitlesEnabled());
        QCOMPARE(job->languageNameEn(), QStringLiteral("French"));
        state.identifyMedia();
        QTRY_COMPARE_WITH_TIMEOUT(job->captions(), cuesNumbered({1, 2}), 10000);
        // Nothing is asked of the service for captions already stored.
        QTest::qWait(3 * Timing::current().captionPollFast);
        // Differs from a choice through languageChosen(), which sends one check even when captions
        // are stored.
        QCOMPARE(captionRequests(), 0);
        QVERIFY(_service->requestsTo(uploadPath).isEmpty());
    }

    void storedTextThatIsNotCuesEndsTheChoiceQuietly() {
        auto state = screenFor(_clips.clip(3), QStringLiteral("c-9"));
        // Written under the key the caption store reads, so the job finds an entry that cannot be
        // parsed. That must not count as having no captions, which would start an extraction and
        // upload.
        PreferencesStore::instance().setString(state->fileHash() + "_English", "{not json");
        state->captionJob()->languageChosen(language("English", "en"));
        QTest::qWait(3 * Timing::current().captionPollFast);
        QCOMPARE(captionRequests(), 0);
        QVERIFY(_service->requestsTo(uploadPath).isEmpty());
        QVERIFY(state->captionJob()->captions().isEmpty());
        QCOMPARE(_messages, QStringList());
    }

    void offAndTheSameLanguageAgain() {
        _service->setReply(captionsPath, answer("0"));
        StdoutCapture log;
        auto state = screenFor(_clips.clip(3), QStringLiteral("c-2"));
        CaptionJob* job = state->captionJob();
        job->languageChosen(language("English", "en"));
        QTRY_VERIFY(captionRequests() >= 2);
        // The same language under another code, and then an invalid value; neither may start a
        // second job.
        job->languageChosen(language("English", "english"));
        job->languageChosen(QVariant());
        // This line is logged once for each start of a job and not for each poll, so one line
        // after several requests means one job.
        QCOMPARE(log.lines().filter("Requesting captions").size(), 1);
        QVERIFY(job->subtitlesEnabled());

        job->languageChosen(language("Off", "off"));
        QVERIFY(!job->subtitlesEnabled());
        QVERIFY(job->captions().isEmpty());
        QVERIFY(!job->selectedLanguage());
        // The view still gets a language to mark, "off", although the job itself has no selected
        // language.
        QCOMPARE(job->selectedLanguageForView().value("language_code"), QVariant("off"));
        // The job for the earlier language goes on.
        const int requests = captionRequests();
        // Waits for two more requests, because a single one could have been on its way before the
        // captions were switched off.
        QTRY_VERIFY(captionRequests() > requests + 1);
        QVERIFY(job->banners()->generating());
    }

    void emptyCaptionsForeverGiveTheDelayedBanner() {
        _service->setReply(captionsPath, answer("0"));
        auto state = screenFor(_clips.clip(3), QStringLiteral("c-3"));
        state->captionJob()->languageChosen(language("English", "en"));
        QTRY_VERIFY_WITH_TIMEOUT(_banners.contains("delayed"), 20000);
        // The generating banner must be gone, since the entry is "delayed" alone. Progress has
        // reached its end at 1.0, yet the polling goes on.
        QCOMPARE(_banners.last(), QStringLiteral("delayed"));
        QCOMPARE(state->captionJob()->progress()->value(), 1.0);
        const int requests = captionRequests();
        QTRY_VERIFY(captionRequests() > requests);
    }

    void completionWithEachFlagCombination_data() {
        QTest::addColumn<bool>("indexed");
        QTest::addColumn<bool>("translated");
        // The value expected from the other two: only an answer with both flags set ends the job
        // at 100 percent, and the other three combinations go on to slow polls.
        QTest::addColumn<bool>("slow");
        QTest::newRow("both") << true << true << false;
        QTest::newRow("indexed only") << true << false << true;
        QTest::newRow("translated only") << false << true << true;
        QTest::newRow("neither") << false << false << true;
    }
    void completionWithEachFlagCombination() {
        QFETCH(bool, indexed);
        QFETCH(bool, translated);
        QFETCH(bool, slow);
        _service->queueReply(captionsPath, answer("0"));
        _service->queueReply(captionsPath, answer("100", {1}, indexed, translated));
        // Seen only by the slow rows. Translated stays false here, so their end shows that indexed
        // alone is enough to stop slow polling.
        _service->setReply(captionsPath, answer("100", {1, 2}, true, false));
        StdoutCapture log;
        auto state = screenFor(_clips.clip(3), QStringLiteral("c-4"));
        state->captionJob()->languageChosen(language("English", "en"));
        QTRY_VERIFY_WITH_TIMEOUT(_banners.contains("complete"), 10000);
        const QStringList lines = log.lines();
        QCOMPARE(lines.contains("Switching to slow polling as completion is 100% but not fully "
                                "indexed/translated."),
                 slow);
        QCOMPARE(lines.contains("Captions processing completed, indexed, and translated."), !slow);
        QCOMPARE(lines.contains("Captions are now indexed. Stopping polling."), slow);
        // Revising shows between 100 % and the revision, and never once it is done.
        QCOMPARE(!_banners.filter("revising").isEmpty(), slow);
        QVERIFY(!state->captionJob()->banners()->revising());
        // Cue 2 comes only with the slow poll's answer; in the row with both flags the job stops
        // at cue 1 and never asks for it.
        QCOMPARE(state->captionJob()->captions(), cuesNumbered(slow ? QList{1, 2} : QList{1}));
        const int requests = captionRequests();
        QTest::qWait(3 * Timing::current().captionPollSlow);
        QCOMPARE(captionRequests(), requests);
    }

    void pollingFaultsFailOnlyTheirPoll() {
        _service->queueReply(captionsPath, answer("0"));
        _service->queueReply(captionsPath, FakeReply::json(500, R"({"message": "busy"})"));
        _service->queueReply(captionsPath, answer(R"("forty")", {1}));
        // The completion value is good but the cue lacks its end time, so this poll logs 10
        // percent first and fails afterwards, which the order check below relies on.
        _service->queueReply(captionsPath,
                             FakeReply::json(200, R"({"captions": {"a": {"start_time": "x"}},)"
                                                  R"( "completion_percentage": 10})"));
        _service->setReply(captionsPath, answer("50", {2, 1}));
        StdoutCapture log;
        auto state = screenFor(_clips.clip(3), QStringLiteral("c-5"));
        CaptionJob* job = state->captionJob();
        job->languageChosen(language("English", "en"));
        // Reaching these cues takes a fifth request, after three failed polls. They are expected
        // as 2, 1, so cues are not sorted by their times either.
        QTRY_COMPARE_WITH_TIMEOUT(job->captions(), cuesNumbered({2, 1}), 10000);
        QCOMPARE(job->completionPercentage(), 50.0);
        const QStringList errors =
            log.lines().filter(QRegularExpression("^Error in pollForCaptions"));
        // value() gives an empty string when an error is missing, so the comparison fails with a
        // message instead of reading past the list.
        QCOMPARE(errors.value(0),
                 "Error in pollForCaptions: Exception: Failed to fetch captions. Status Code: 500");
        QVERIFY(errors.value(1).contains("completion_percentage"));
        QVERIFY(errors.value(2).contains("end_time"));
        QVERIFY(inOrder(log.lines(),
                        {"Polling completionPercentage: 10, indexed: false, translated: false",
                         errors.value(2),
                         "Polling completionPercentage: 50, indexed: false, "
                         "translated: false"}));
        QCOMPARE(log.lines().filter(QRegularExpression("^Stack trace: ")).size() >= 3, true);
        QCOMPARE(_messages, QStringList());
    }

    void startFaults_data() {
        QTest::addColumn<bool>("withAudio");
        QTest::addColumn<FakeReply>("upload");
        QTest::addColumn<FakeReply>("captions");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("logged");
        const FakeReply uploaded = FakeReply::json(200, R"({"content_id": "c-6"})");
        const FakeReply fine = answer("0");
        FakeReply cutShort = uploaded;
        // The connection drops after three bytes, so the status is 200 but the content id never
        // arrives whole.
        cutShort.dropAfterBytes = 3;
        const QString noId = "Failed to retrieve content ID for captions.";
        const QString failed = "Error generating subtitles for audio.";
        const QString toast = "An error occurred while processing captions.";
        // A refused upload shows only the missing id message. A broken connection or failed
        // extraction shows the general error first and then the missing id, while a failure of the
        // first captions request shows one different message.
        QTest::newRow("upload answers 500")
            << true << FakeReply::json(500, "{}") << fine << QStringList{noId}
            << "Upload failed with status: 500";
        QTest::newRow("upload cut short")
            << true << cutShort << fine << QStringList{failed, noId} << "An error occurred: ";
        QTest::newRow("no audio track")
            << false << uploaded << fine << QStringList{failed, noId}
            << "An error occurred: Exception: Error extracting audio to temp file.";
        QTest::newRow("captions answer 500")
            << true << uploaded << FakeReply::json(500, "{}") << QStringList{toast}
            << "Error in performPermission: Exception: Failed to fetch captions. Status Code: 500";
        QTest::newRow("completion not a number")
            << true << uploaded << answer(R"("forty")") << QStringList{toast}
            << "Error in performPermission: ";
    }
    void startFaults() {
        QFETCH(bool, withAudio);
        QFETCH(FakeReply, upload);
        QFETCH(FakeReply, captions);
        QFETCH(QStringList, messages);
        QFETCH(QString, logged);
        _service->setReply(uploadPath, upload);
        _service->setReply(captionsPath, captions);
        StdoutCapture log;
        // The two-colour clip has no audio track, so FFmpeg has nothing to extract and the job
        // fails before the upload.
        const QString clip =
            withAudio ? _clips.clip(3) : _clips.twoColourClip("red", "blue", 3, "64x48");
        auto state = screenFor(clip);
        CaptionJob* job = state->captionJob();
        job->languageChosen(language("English", "en"));
        QVERIFY(job->isProcessingCaptions());
        QTRY_VERIFY_WITH_TIMEOUT(!job->isProcessingCaptions(), 20000);
        QTRY_COMPARE(_messages, messages);
        // Matches the start of a line only, since the end of some errors varies. Escaping keeps
        // the full stops in the expected text from acting as wildcards.
        QVERIFY(!log.lines()
                     .filter(QRegularExpression(QStringLiteral("^") +
                                                QRegularExpression::escape(logged)))
                     .isEmpty());
        QVERIFY(jobFolders().isEmpty());
        // No polling after a failed start; the banner stays until the progress runs out.
        const int requests = captionRequests();
        QTest::qWait(3 * Timing::current().captionPollFast);
        QCOMPARE(captionRequests(), requests);
        // None when the upload or the extraction failed, one when the captions request itself was
        // the failure.
        QVERIFY(requests <= 1);
        QTRY_VERIFY_WITH_TIMEOUT(job->banners()->delayed(), 20000);
        QVERIFY(!job->banners()->generating());
    }

    void leavingDuringExtractionEndsFfmpeg() {
        // A real FFmpeg that reads its input at playback speed, found where the program looks
        // first on this platform.
        QTemporaryDir workingFolder;
        QDir(workingFolder.path()).mkpath("assets");
        const QString wrapper = workingFolder.filePath("assets/ffmpeg");
        QFile script(wrapper);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // With -re the 30 second clip takes about 30 seconds to read, which leaves time to leave
        // in the middle. The exec replaces the shell, so ending the process the job started ends
        // FFmpeg itself and not just a wrapper around it.
        script.write("#!/bin/sh\nexec ffmpeg -re \"$@\"\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        const QString previous = QDir::currentPath();
        // The assets folder is looked up from the current folder, so it must be changed before the
        // language is chosen and is put back once FFmpeg has ended.
        QDir::setCurrent(workingFolder.path());
        const QString clip = _clips.clip(30);
        StdoutCapture log;
        auto state = screenFor(clip);
        state->captionJob()->languageChosen(language("English", "en"));
        // Read once per try: between the shell and the FFmpeg it execs, the count can flicker.
        QVERIFY(QTest::qWaitFor([&clip] { return processesMentioning(clip) > 0; }, 10000));
        // Extraction is under way, so the job's temporary folder must exist; this gives the later
        // check for none its meaning.
        QCOMPARE(jobFolders().size(), 1);
        state->leave();
        QTRY_COMPARE(processesMentioning(clip), 0);
        QTRY_VERIFY(jobFolders().isEmpty());
        QDir::setCurrent(previous);
        // Ending FFmpeg early is logged as a failed extraction, but after leaving the user is not
        // told and nothing is uploaded.
        QVERIFY(log.lines().contains(
            "An error occurred: Exception: Error extracting audio to temp file."));
        QVERIFY(_service->requestsTo(uploadPath).isEmpty());
        QCOMPARE(_messages, QStringList());
    }

    void lateAnswerNeverReplacesNewerCaptions() {
        // The first poll's answer comes after two more periods, when newer answers could be in.
        FakeReply late = answer("90", {1, 2});
        late.delayMs = 3 * Timing::current().captionPollFast;
        _service->queueReply(captionsPath, answer("0"));
        _service->queueReply(captionsPath, late);
        _service->setReply(captionsPath, answer("100", {1, 2, 3}, true, true));
        auto state = screenFor(_clips.clip(3), QStringLiteral("c-10"));
        CaptionJob* job = state->captionJob();
        job->languageChosen(language("English", "en"));
        QTRY_VERIFY_WITH_TIMEOUT(_banners.contains("complete"), 10000);
        // Twice the delay is long enough for the late answer to have arrived, had newer ones
        // overtaken it, so an overwrite would show in the comparisons below.
        QTest::qWait(2 * late.delayMs);
        QCOMPARE(job->captions(), cuesNumbered({1, 2, 3}));
        QCOMPARE(CaptionStorage::getStoredCaptions(state->fileHash(), "English").value(),
                 cuesNumbered({1, 2, 3}));
        QFile srt(_home->appFolder() + "/Captions/Sine clip_English.srt");
        QVERIFY(srt.open(QIODevice::ReadOnly));
        QCOMPARE(srt.readAll(), SrtFormat::write(cuesNumbered({1, 2, 3})).toUtf8());
        // One request in flight at a time: the ticks during the late answer sent nothing.
        QCOMPARE(captionRequests(), 3);
    }

    void emptyCaptionListMeansNoCuesYet() {
        // The captions member is an empty array here, where answer() would write an empty object.
        // Both have to be read as no cues.
        const QByteArray none = R"({"captions": [], "completion_percentage": %1})";
        // replace() changes the array it is called on, so each reply is made from its own copy of
        // the template.
        _service->queueReply(captionsPath,
                             FakeReply::json(200, QByteArray(none).replace("%1", "0")));
        _service->queueReply(captionsPath,
                             FakeReply::json(200, QByteArray(none).replace("%1", "50")));
        _service->setReply(captionsPath, answer("100", {1}, true, true));
        StdoutCapture log;
        auto state = screenFor(_clips.clip(3), QStringLiteral("c-11"));
        CaptionJob* job = state->captionJob();
        job->languageChosen(language("English", "en"));
        QTRY_VERIFY_WITH_TIMEOUT(_banners.contains("complete"), 10000);
        QCOMPARE(job->captions(), cuesNumbered({1}));
        QCOMPARE(_messages, QStringList());
        QVERIFY(log.lines().filter("Error in").isEmpty());
        const int requests = captionRequests();
        QTest::qWait(3 * Timing::current().captionPollFast);
        QCOMPARE(captionRequests(), requests);
    }

    void noHashTellsTheUserAndAllowsAnotherTry() {
        const QString unidentified = "Captions are not available: this media could not be "
                                     "identified.";
        auto state = screenFor(_clips.clip(3), {}, false);
        // A YouTube address without a video id gives no hash.
        PlayRequest request = state->request();
        request.contentUrl = QStringLiteral("https://www.youtube.com/watch?list=abc");
        // The changed request has to be set before identifyMedia(), which then finds no hash for
        // it.
        state->setRequest(request);
        CaptionJob* job = state->captionJob();
        job->languageChosen(language("English", "en"));
        state->identifyMedia();
        QTRY_COMPARE(_messages, QStringList{unidentified});
        // The choice is withdrawn completely, so choosing the same language again counts as new
        // and is not ignored as a repeat.
        QVERIFY(!job->subtitlesEnabled());
        QVERIFY(!job->isProcessingCaptions());
        QVERIFY(!job->selectedLanguage());
        // Identified already without a hash: the same choice again tries once more and tells.
        job->languageChosen(language("English", "en"));
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QTRY_COMPARE(_messages, (QStringList{unidentified, unidentified}));
        QCOMPARE(captionRequests(), 0);
        QVERIFY(_service->requestsTo(uploadPath).isEmpty());
    }

    void uploadAnsweredAfterLeavingAsksNothingMore() {
        FakeReply slowUpload = FakeReply::json(200, R"({"content_id": "c-12"})");
        // The delay lets the test see the upload arrive and leave the screen before the content id
        // comes back.
        slowUpload.delayMs = 2 * Timing::current().captionPollFast;
        _service->setReply(uploadPath, slowUpload);
        _service->setReply(captionsPath, answer("0"));
        const QString clip = _clips.clip(3);
        auto state = screenFor(clip);
        state->captionJob()->languageChosen(language("English", "en"));
        QTRY_VERIFY_WITH_TIMEOUT(_service->requestsTo(uploadPath).size() == 1, 20000);
        state->leave();
        // The id is still saved to the history row after leaving, so the finished upload is not
        // lost; only the captions request that would follow is dropped.
        QTRY_COMPARE_WITH_TIMEOUT(
            awaitTask(database().getVideoByPath(clip))->value("content_id").toString(),
            QStringLiteral("c-12"), 10000);
        QTest::qWait(3 * Timing::current().captionPollFast);
        QCOMPARE(captionRequests(), 0);
    }

    void leavingDuringPollingStopsIt() {
        _service->setReply(captionsPath, answer("0"));
        auto state = screenFor(_clips.clip(3), QStringLiteral("c-8"));
        CaptionJob* job = state->captionJob();
        job->languageChosen(language("English", "en"));
        QTRY_VERIFY(captionRequests() >= 3);
        state->leave();
        // Taken after leave(), so changes made by leaving itself are allowed and only later ones
        // fail the test.
        const QStringList banners = _banners;
        const int requests = captionRequests();
        QTest::qWait(4 * Timing::current().captionPollFast);
        // One more is allowed, as a request sent just before leaving may reach the service
        // afterwards.
        QVERIFY(captionRequests() <= requests + 1);
        QCOMPARE(_banners, banners);
    }
};

// Runs on a core application without a display, which is enough because no view is created. The
// moc file is included below because the class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestCaptionJob)
#include "test_caption_job.moc"
