// The tracks of a played file and the entry's subtitle files: audio track choice, text subtitle
// tracks and subtitle files drawn by the overlay, the subtitle delay and the second line, each
// remembered for the entry; on clips with real tracks muxed by ffmpeg.
#include "CaptionStorage.h"
#include "EntrySubtitleFiles.h"
#include "MediaClips.h"
#include "PlayerScreenHost.h"
#include "PlayerTestSupport.h"
#include "PreferencesStore.h"
#include "SnackBarHelper.h"
#include "SubtitleLanguage.h"
#include "SubtitleWidget.h"
#include "Timing.h"
#include "VideoPlaybackComponent.h"
#include "VideoPlayerScreenState.h"
#include "support/TempHome.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Refers to the statically linked QML plugin, so that the linker keeps it and the Velo module can
// be loaded.
Q_IMPORT_QML_PLUGIN(VeloPlugin)

namespace {

// Opening, hashing and reading a track through FFmpeg on a loaded machine.
constexpr int slow = 20000;
// How far a cue read back through FFmpeg may sit from its source: the container's start time
// (the audio codec's priming) moves every time by the same few milliseconds.
constexpr qint64 cueSlack = 60;

// Builds the map that a choice in the subtitle menu passes to subtitleChosen. The code also fills
// both name fields, as the tests look only at the code.
QVariantMap chosen(const QString& code) {
    return QVariantMap{{"language_code", code},
                       {"language_name_en", code},
                       {"language_name_local", code},
                       {"selected", false},
                       {"isCaption", false}};
}

} // namespace

// One window serves all the tests: each opens its own clip on the player screen, and cleanup
// leaves that screen again. Most waits use QTRY macros, because opening, hashing, seeking and
// reading tracks finish later, in the event loop.
class TestPlayerTracks : public QObject {
    Q_OBJECT

    std::unique_ptr<TempHome> _home;
    MediaClips _clips;
    // Declared last and so destroyed first, while the clips and the temporary home still exist.
    PlayerScreenHost _host;

    // Asked of the host at each call and not kept, because a test may leave the screen and open it
    // again in between.
    VideoPlaybackComponent* player() const { return _host.player(); }
    VideoPlayerScreenState* state() const { return _host.state(); }
    PlayerTracks* tracks() const { return _host.state()->tracks(); }
    // Gives null when no item has this name or the item is not a SubtitleWidget.
    SubtitleWidget* overlay(const char* name) const {
        return qobject_cast<SubtitleWidget*>(_host.item(QString::fromLatin1(name)));
    }

    // Each test plays its own copy, so the subtitle files it keeps are its own.
    QString copyOf(const QString& clip, const QString& name) {
        // QFile::copy does not overwrite, so a copy left under the same name has to go first.
        const QString copy = _clips.path(name);
        QFile::remove(copy);
        if (!QFile::copy(clip, copy))
            qFatal("cannot copy a clip");
        return copy;
    }

    // Keeps the order in which the sources are offered. For the clips with tracks, index 0 is
    // English and index 1 French, which the callers rely on.
    QVariantList sourcesOf(const QString& kind) const {
        QVariantList found;
        for (const QVariant& source : tracks()->sources())
            if (source.toMap().value("kind") == kind)
                found << source;
        return found;
    }

    // sendEvent delivers at once, so the effect of a key can be checked on the next line. It does
    // not take ownership, so the events can live on the stack.
    void press(Qt::Key key, const QString& text) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(_host.window(), &down);
        QCoreApplication::sendEvent(_host.window(), &up);
    }

    // Paused, at `positionMs`, once the engine is there.
    void pausedAt(qint64 positionMs) {
        // Pausing comes first so that playback does not carry the position past the target. A
        // failed check in a helper returns only from the helper; the test function itself goes on.
        player()->pause();
        player()->seekTo(positionMs);
        QTRY_VERIFY_WITH_TIMEOUT(!player()->isSeeking(), slow);
    }

    // The code of the chosen track is set at once, but its cues are read in the background and
    // have to be waited for.
    void showTrack(const QString& code) {
        state()->subtitleChosen(chosen(code));
        QCOMPARE(tracks()->primaryCode(), code);
        QTRY_VERIFY_WITH_TIMEOUT(!tracks()->primaryCues().isEmpty(), slow);
    }

    // Leaves once the media's hash is known (the choices are kept under it) and opens again.
    void reopen(const QString& clip) {
        // Leaving before the hash is known would leave no key to keep the choices under, and the
        // checks after opening again would fail.
        QTRY_VERIFY_WITH_TIMEOUT(!state()->fileHash().isEmpty(), slow);
        QVERIFY(_host.leave());
        QVERIFY(_host.openPlaying(clip));
    }

private slots:
    void initTestCase() {
        // Points at the local machine, so that no test depends on the network. It is set before
        // the screen is shown, as is the temporary home, which keeps the user's own settings out
        // of the run.
        qputenv("VELO_LANGUAGES_BASE_URL", "http://127.0.0.1:9");
        _home = std::make_unique<TempHome>();
        registerHeadlessBackend();
        const QString error = _host.show();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // Choices are kept under the hash of the content, not under the file name. Copies of one clip,
    // such as menu.mkv and delay.mkv, share a key, so a delay or track kept by one test would show
    // up in the next.
    void init() {
        for (const QString& key : PreferencesStore::instance().keys())
            if (key.endsWith(QLatin1String("_player_choices")))
                PreferencesStore::instance().remove(key);
    }

    // A depth above 1 means the player screen is still open, also after a test that stopped at a
    // failed check.
    void cleanup() {
        if (_host.depth() > 1)
            QVERIFY(_host.leave());
    }

    // Rows shared by two tests. Qt Test does not run a slot whose name ends in _data as a test of
    // its own.
    void containers_data() {
        QTest::addColumn<QString>("container");
        QTest::addColumn<bool>("titled");
        QTest::newRow("mkv: SubRip and ASS") << "mkv" << true;
        QTest::newRow("webm: WebVTT") << "webm" << true;
        // MP4 keeps no track titles of its own.
        QTest::newRow("mp4: timed text") << "mp4" << false;
    }

    void audioTracksAreOfferedAndTheChoiceIsKept_data() { containers_data(); }

    void audioTracksAreOfferedAndTheChoiceIsKept() {
        QFETCH(QString, container);
        QFETCH(bool, titled);
        const QString clip = copyOf(_clips.withTracks(container), "audio." + container);
        QVERIFY(_host.openPlaying(clip));
        // The track list fills only after the file has been opened, so the entries are read once
        // both are there.
        QTRY_COMPARE_WITH_TIMEOUT(player()->audioTracksForView().size(), 2, slow);
        const QVariantMap main = player()->audioTracksForView().at(0).toMap();
        const QVariantMap commentary = player()->audioTracksForView().at(1).toMap();
        QCOMPARE(main.value("languageName").toString(), QStringLiteral("English"));
        QCOMPARE(commentary.value("languageName").toString(), QStringLiteral("French"));
        if (titled)
            QCOMPARE(commentary.value("title").toString(), QStringLiteral("Commentary"));
        // Without a kept choice the first track plays, so the later change to the second one is a
        // real change.
        QCOMPARE(player()->audioTrackId(), main.value("id").toInt());

        const int commentaryId = commentary.value("id").toInt();
        tracks()->chooseAudioTrack(commentaryId);
        QTRY_COMPARE_WITH_TIMEOUT(player()->audioTrackId(), commentaryId, slow);

        // The new screen has to find the commentary again by the kept choice, as the default would
        // be the main track.
        reopen(clip);
        QTRY_COMPARE_WITH_TIMEOUT(player()->audioTrackId(), commentaryId, slow);
    }

    void textSubtitleTracksReachTheOverlay_data() { containers_data(); }

    void textSubtitleTracksReachTheOverlay() {
        QFETCH(QString, container);
        QFETCH(bool, titled);
        const QString clip = copyOf(_clips.withTracks(container), "subtitles." + container);
        QVERIFY(_host.openPlaying(clip));
        QTRY_COMPARE_WITH_TIMEOUT(sourcesOf("track").size(), 2, slow);
        const QStringList languages{"eng", "fra"};
        // Both tracks are shown in turn on one open screen, so the second round also checks that a
        // new choice replaces the cues of the first.
        for (int i = 0; i < 2; ++i) {
            const QVariantMap source = sourcesOf("track").at(i).toMap();
            QCOMPARE(source.value("languageName").toString(),
                     i == 0 ? QStringLiteral("English") : QStringLiteral("French"));
            if (titled)
                QCOMPARE(source.value("title").toString(),
                         i == 0 ? QStringLiteral("Full") : QStringLiteral("Styled"));

            showTrack(source.value("code").toString());
            // The expected cues are the ones the clip was muxed from; texts must match exactly,
            // times only within cueSlack.
            const QList<MediaClips::Cue> expected = MediaClips::subtitleCues(languages.at(i));
            const QList<CaptionCue> cues = tracks()->primaryCues();
            QCOMPARE(cues.size(), expected.size());
            for (int cue = 0; cue < cues.size(); ++cue) {
                // ASS styling is reduced to its text.
                QCOMPARE(cues.at(cue).text, expected.at(cue).text);
                QVERIFY(qAbs(cues.at(cue).startMs - expected.at(cue).startMs) <= cueSlack);
                QVERIFY(qAbs(cues.at(cue).endMs - expected.at(cue).endMs) <= cueSlack);
            }

            SubtitleWidget* shown = overlay("subtitleOverlay");
            QVERIFY(shown);
            // Looks on both sides of the start of the second cue. 200 ms before it the overlay
            // must be empty, so the first cue has to be over by then; 200 ms after it the text
            // must be there.
            pausedAt(cues.at(1).startMs - 200);
            QTRY_COMPARE_WITH_TIMEOUT(shown->shownText(), QString(), slow);
            pausedAt(cues.at(1).startMs + 200);
            QTRY_COMPARE_WITH_TIMEOUT(shown->shownText(), expected.at(1).text, slow);
            QVERIFY(shown->isVisible());
        }
    }

    void aCueComesUpWhilePlaying() {
        const QString clip = copyOf(_clips.withTracks("mkv"), "playing.mkv");
        QVERIFY(_host.openPlaying(clip));
        QTRY_COMPARE_WITH_TIMEOUT(sourcesOf("track").size(), 2, slow);
        // Held at the start until the track is read and the signal connected; otherwise the first
        // cue could pass unseen.
        pausedAt(0);
        showTrack(sourcesOf("track").at(0).toMap().value("code").toString());
        const CaptionCue first = tracks()->primaryCues().at(0);
        SubtitleWidget* shown = overlay("subtitleOverlay");
        // Stays at -1 until a text shows; only the first one is recorded, later cues leave it
        // alone.
        qint64 shownAt = -1;
        // Ends with the test, before the overlay it watches goes.
        QObject watching;
        connect(shown, &SubtitleWidget::shownTextChanged, &watching, [&] {
            if (shownAt < 0 && !shown->shownText().isEmpty())
                shownAt = player()->position();
        });
        player()->play();
        QTRY_VERIFY_WITH_TIMEOUT(shownAt >= 0, slow);
        QCOMPARE(shown->shownText(), first.text);
        // Between the engine's reports the overlay follows the clock, so on a loaded machine it
        // may run up to two report periods ahead of the engine's last position.
        const qint64 ahead = 2 * Timing::current().playbackNotify;
        // The recorded position may lie up to two report periods before the cue's start, but not
        // after its end.
        QVERIFY2(shownAt >= first.startMs - ahead && shownAt <= first.endMs,
                 qPrintable(QString::number(shownAt)));
    }

    void theMenuListsTheTracksUnderTheLanguages() {
        const QString clip = copyOf(_clips.withTracks("mkv"), "menu.mkv");
        QVERIFY(_host.openPlaying(clip));
        QTRY_COMPARE_WITH_TIMEOUT(sourcesOf("track").size(), 2, slow);
        const QString french = sourcesOf("track").at(1).toMap().value("code").toString();
        state()->captionJob()->openSubtitleLanguageMenu();
        QQuickItem* row = nullptr;
        // The assignment inside the condition looks the row up again at each try, until the menu
        // has it on screen.
        QTRY_VERIFY_WITH_TIMEOUT((row = _host.shownItem("subtitleSource_" + french)), slow);
        _host.click(row);
        QTest::keyClick(_host.window(), Qt::Key_Escape);
        QTRY_COMPARE_WITH_TIMEOUT(tracks()->primaryCode(), french, slow);
        // A track of the file is not a language of the caption service, so the caption job must
        // still have none selected.
        QVERIFY(state()->captionJob()->selectedLanguage() == std::nullopt);
    }

    void theDelayMovesTheCuesAndIsKept() {
        const QString clip = copyOf(_clips.withTracks("mkv"), "delay.mkv");
        QVERIFY(_host.openPlaying(clip));
        QTRY_COMPARE_WITH_TIMEOUT(sourcesOf("track").size(), 2, slow);
        const QString english = sourcesOf("track").at(0).toMap().value("code").toString();
        showTrack(english);
        const CaptionCue first = tracks()->primaryCues().at(0);
        SubtitleWidget* shown = overlay("subtitleOverlay");
        // Just after the first cue ended.
        pausedAt(first.endMs + 100);
        QTRY_COMPARE_WITH_TIMEOUT(shown->shownText(), QString(), slow);

        // Each press of H delays the subtitles by 50 ms, four make 200. The cue now ends 200 ms
        // later, which is after the paused position at 100 ms past its old end, so it shows again.
        for (int step = 0; step < 4; ++step)
            press(Qt::Key_H, QStringLiteral("h"));
        QCOMPARE(tracks()->delayMs(), 200);
        QVERIFY(tracks()->delayShown());
        QTRY_VERIFY(_host.item("subtitleDelayNotice")->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(shown->shownText(), first.text, slow);

        // Three presses of G take back 150 ms and leave 50. The cue then ends 50 ms before the
        // paused position and disappears.
        press(Qt::Key_G, QStringLiteral("g"));
        press(Qt::Key_G, QStringLiteral("g"));
        press(Qt::Key_G, QStringLiteral("g"));
        QCOMPARE(tracks()->delayMs(), 50);
        QTRY_COMPARE_WITH_TIMEOUT(shown->shownText(), QString(), slow);

        // The delay and the track are kept together, and both must come back without a new choice.
        reopen(clip);
        QTRY_COMPARE_WITH_TIMEOUT(tracks()->delayMs(), 50, slow);
        QTRY_COMPARE_WITH_TIMEOUT(tracks()->primaryCode(), english, slow);
        QTRY_VERIFY_WITH_TIMEOUT(!tracks()->primaryCues().isEmpty(), slow);
    }

    void anOpenedSubtitleFileIsKeptWithTheEntry() {
        const QString clip = copyOf(_clips.clip(6), "opened.mp4");
        // No byte order mark and not UTF-8: read as Windows-1252, which the user is told.
        const QString picked = _clips.path("Some.Film.fr.srt");
        QFile file(picked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The last letter is the single byte E9, which cannot stand alone in UTF-8, so the reader
        // has to fall back.
        file.write("1\r\n00:00:01,000 --> 00:00:03,000\r\nClich\xe9\r\n");
        file.close();

        QVERIFY(_host.openPlaying(clip));
        tracks()->openSubtitleFile(QUrl::fromLocalFile(picked));
        QTRY_VERIFY_WITH_TIMEOUT(tracks()->primaryCode().startsWith("file:"), slow);
        // Cuts off the five characters of "file:" and leaves the path of the stored copy.
        const QString stored = tracks()->primaryCode().mid(5);
        // The copy is named after the clip, with the language taken from the picked file's name:
        // Some.Film.fr.srt becomes opened.mp4.fr.srt.
        QCOMPARE(QFileInfo(stored).fileName(), QStringLiteral("opened.mp4.fr.srt"));
        QCOMPARE(EntrySubtitleFiles::list(clip).size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!tracks()->primaryCues().isEmpty(), slow);
        QCOMPARE(tracks()->primaryCues().at(0).text, QStringLiteral("Clich\u00e9"));
        QTRY_VERIFY_WITH_TIMEOUT(SnackBarHelper::instance().message().contains("windows-1252"),
                                 slow);
        QCOMPARE(sourcesOf("file").size(), 1);
        QCOMPARE(sourcesOf("file").at(0).toMap().value("languageName").toString(),
                 QStringLiteral("French"));

        // The picked file must be offered again from its stored copy and be the chosen one, under
        // the same code.
        reopen(clip);
        QTRY_COMPARE_WITH_TIMEOUT(sourcesOf("file").size(), 1, slow);
        QTRY_COMPARE_WITH_TIMEOUT(tracks()->primaryCode(), "file:" + stored, slow);
    }

    void aSidecarFileShowsUntilAnotherChoiceIsKept() {
        const QString clip = copyOf(_clips.clip(6), "sidecar.mp4");
        const QString sidecar = _clips.path("sidecar.en.srt");
        QFile file(sidecar);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1\n00:00:01,000 --> 00:00:03,000\nBeside the film\n");
        file.close();
        // Added before the clip is opened and without choosing anything, so the file has to show
        // by itself.
        const QString stored = EntrySubtitleFiles::add(clip, sidecar, "en");

        QVERIFY(_host.openPlaying(clip));
        QTRY_COMPARE_WITH_TIMEOUT(tracks()->primaryCode(), "file:" + stored, slow);
        // Lies in the middle of the only cue, which runs from 1000 to 3000 ms.
        pausedAt(2000);
        QTRY_COMPARE_WITH_TIMEOUT(overlay("subtitleOverlay")->shownText(),
                                  QStringLiteral("Beside the film"), slow);
        // QML finds the tracks through this property name, which the compiler does not check.
        QVERIFY(state()->property("tracks").isValid());

        state()->subtitleChosen(OFF_LANGUAGE.toVariantMap());
        QCOMPARE(tracks()->primaryCode(), QString());
        reopen(clip);
        // An empty code alone could also mean that the kept choices are not loaded yet. A value in
        // subtitle shows that "Off" was read back, and only then does the empty code prove
        // anything.
        QTRY_VERIFY_WITH_TIMEOUT(tracks()->choices().subtitle.has_value(), slow);
        QTRY_COMPARE_WITH_TIMEOUT(tracks()->primaryCode(), QString(), slow);

        // Opened from one of its lines found by a search, the file shows over the kept "Off".
        QVERIFY(_host.leave());
        // The callback changes the request before it is played; the file it names wins for this
        // opening.
        QVERIFY(
            _host.openPlaying(clip, [&](PlayRequest& request) { request.subtitleFile = stored; }));
        QTRY_COMPARE_WITH_TIMEOUT(tracks()->primaryCode(), "file:" + stored, slow);
        QTRY_VERIFY_WITH_TIMEOUT(!tracks()->primaryCues().isEmpty(), slow);
    }

    void aTrackNamedByTheRequestShows() {
        const QString clip = copyOf(_clips.withTracks("mkv"), "requested.mkv");
        // Opened from a line of its French track found by a search.
        QVERIFY(_host.openPlaying(clip, [](PlayRequest& request) { request.subtitleTrack = 4; }));
        QTRY_COMPARE_WITH_TIMEOUT(tracks()->primaryCode(), QStringLiteral("track:4"), slow);
        // value(0) gives an empty cue while the list is still empty, so the check can be repeated;
        // at(0) would not allow that.
        QTRY_COMPARE_WITH_TIMEOUT(tracks()->primaryCues().value(0).text,
                                  MediaClips::subtitleCues("fra").at(0).text, slow);
    }

    void aSecondLineShowsAboveTheFirst() {
        const QString clip = copyOf(_clips.withTracks("mkv"), "second.mkv");
        QVERIFY(_host.openPlaying(clip));
        QTRY_COMPARE_WITH_TIMEOUT(sourcesOf("track").size(), 2, slow);
        showTrack(sourcesOf("track").at(0).toMap().value("code").toString());
        tracks()->chooseSecondary(sourcesOf("track").at(1).toMap().value("code").toString());
        QTRY_VERIFY_WITH_TIMEOUT(!tracks()->secondaryCues().isEmpty(), slow);
        // Inside the first cue of both languages, and later inside the service's caption too, so
        // one paused position serves all the checks.
        pausedAt(1500);
        SubtitleWidget* first = overlay("subtitleOverlay");
        SubtitleWidget* second = overlay("secondSubtitleOverlay");
        QTRY_COMPARE_WITH_TIMEOUT(first->shownText(), QStringLiteral("Hello there"), slow);
        QTRY_COMPARE_WITH_TIMEOUT(second->shownText(), QStringLiteral("Bonjour \u00e0 tous"), slow);
        QVERIFY(second->isVisible());
        QVERIFY(second->fontSize() < first->fontSize());
        // Scene coordinates grow downwards: the lower edge of the second line may touch the upper
        // edge of the first but not go below it. It is retried because the layout may settle
        // later.
        QTRY_VERIFY(second->mapToScene(QPointF(0, second->height())).y() <=
                    first->mapToScene(QPointF(0, 0)).y());

        // The service's captions kept for the media can be the second line too.
        QTRY_VERIFY_WITH_TIMEOUT(!state()->fileHash().isEmpty(), slow);
        // The key contains the media's hash, hence the wait above. The caption runs from 1000 to
        // 2000 ms and so covers the paused position.
        PreferencesStore::instance().setString(
            CaptionStorage::key(state()->fileHash(), "German"),
            R"([{"start_time":"00:00:01,000","end_time":"00:00:02,000","text":"Hallo"}])");
        // The captions were stored with the screen already open and must be offered without
        // opening it again.
        bool offered = false;
        for (const QVariant& source : tracks()->secondLineSources())
            offered = offered || source.toMap().value("code") == "service:German";
        QVERIFY(offered);
        tracks()->chooseSecondary("service:German");
        QTRY_COMPARE_WITH_TIMEOUT(second->shownText(), QStringLiteral("Hallo"), slow);
    }
};

QTEST_MAIN(TestPlayerTracks)
#include "test_player_tracks.moc"
