// The player screen as a desktop player: its keys, wheel, fullscreen and remembered volume and
// speed, driven on a real screen in an offscreen window.
#include "MediaClips.h"
#include "PlayerScreenHost.h"
#include "PlayerTestSupport.h"
#include "PreferencesStore.h"
#include "VideoPlaybackComponent.h"
#include "support/TempHome.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(VeloPlugin)

namespace {

// Encoding and colour conversion shift pure colours a little, so each channel may be off by up to
// 39: (230, 10, 5) passes for red, (200, 0, 0) does not.
bool near(QColor actual, QColor expected) {
    return qAbs(actual.red() - expected.red()) < 40 &&
           qAbs(actual.green() - expected.green()) < 40 &&
           qAbs(actual.blue() - expected.blue()) < 40;
}

} // namespace

class TestPlayerDesktop : public QObject {
    Q_OBJECT

    std::unique_ptr<TempHome> _home;
    MediaClips _clips;
    PlayerScreenHost _host;

    VideoPlaybackComponent* player() const { return _host.player(); }

    // Searches the shown screen only, so a screen must be open; gives nullptr when nothing has
    // that name.
    QObject* named(const QString& name) const { return _host.screen()->findChild<QObject*>(name); }

    void press(Qt::Key key, const QString& text = {}) {
        // The events are delivered before sendEvent() returns, so a key's effect can be checked
        // right after. They go straight to the window and past the shortcuts, so a key bound as a
        // shortcut needs QTest::keyClick().
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(_host.window(), &down);
        QCoreApplication::sendEvent(_host.window(), &up);
    }

    bool fullscreen() const { return _host.window()->visibility() == QWindow::FullScreen; }

private slots:
    void initTestCase() {
        qputenv("VELO_LANGUAGES_BASE_URL", "http://127.0.0.1:9");
        _home = std::make_unique<TempHome>();
        registerHeadlessBackend();
        const QString error = _host.show();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void init() {
        // Volume, mute and speed carry over from one screen to the next. Without this, a case that
        // expects 0.95 after one step down from full volume would start from whatever the last one
        // left.
        for (const char* key : {"player_volume", "player_muted", "player_speed"})
            PreferencesStore::instance().remove(QString::fromLatin1(key));
    }

    void cleanup() {
        if (_host.depth() > 1)
            QVERIFY(_host.leave());
        // A case that stops while in fullscreen must not hand that state to the next.
        _host.window()->showNormal();
    }

    void seekKeys_data() {
        // The column types must match those fetched in seekKeys() exactly, hence the int and
        // qint64 conversions in the rows.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("expected");
        // From 10 s into a 20 s clip.
        QTest::newRow("right") << int(Qt::Key_Right) << "" << qint64(15000);
        // The arrows move by 5 s, while j and l move by 10 s, which from the middle reaches either
        // end of the clip.
        QTest::newRow("left") << int(Qt::Key_Left) << "" << qint64(5000);
        QTest::newRow("l") << int(Qt::Key_L) << "l" << qint64(20000);
        QTest::newRow("j") << int(Qt::Key_J) << "j" << qint64(0);
        QTest::newRow("home") << int(Qt::Key_Home) << "" << qint64(0);
        QTest::newRow("end") << int(Qt::Key_End) << "" << qint64(20000);
        // A digit goes to that many tenths of the length: 3 gives 3/10 of 20000, which is 6000.
        QTest::newRow("3") << int(Qt::Key_3) << "3" << qint64(6000);
        QTest::newRow("0") << int(Qt::Key_0) << "0" << qint64(0);
    }

    void seekKeys() {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(qint64, expected);
        QVERIFY(_host.openPlaying(_clips.clip(20)));
        // Paused first, so that playback does not add to the position before it is compared.
        press(Qt::Key_Space, QStringLiteral(" "));
        QVERIFY(!player()->isPlaying());
        player()->seekTo(10000);
        press(Qt::Key(key), text);
        // The margin allows for a clip whose real length is not exactly 20000 ms.
        QVERIFY(qAbs(player()->position() - expected) <= 50);
    }

    void keysPlayPauseStepAndChangeSoundAndSpeed() {
        QVERIFY(_host.openPlaying(_clips.clip(20)));
        press(Qt::Key_K, QStringLiteral("k"));
        QVERIFY(!player()->isPlaying());
        press(Qt::Key_Space, QStringLiteral(" "));
        QVERIFY(player()->isPlaying());
        press(Qt::Key_Space, QStringLiteral(" "));

        player()->seekTo(4000);
        // The step below starts from the frame shown, so the seek has to finish first.
        QTRY_VERIFY_WITH_TIMEOUT(!player()->isSeeking(), 5000);
        QCOMPARE(player()->position(), 4000);
        press(Qt::Key_Period, QStringLiteral("."));
        QTRY_VERIFY_WITH_TIMEOUT(player()->position() > 4000, 5000);
        // A single step moves on by a frame, so more than 100 ms would be a jump.
        QVERIFY(player()->position() <= 4100);

        press(Qt::Key_Down);
        press(Qt::Key_Down);
        // Each press changes the volume by 0.05: two down from 1.0 give 0.9, and one up gives
        // 0.95.
        QCOMPARE(player()->volume(), 0.9);
        press(Qt::Key_Up);
        QCOMPARE(player()->volume(), 0.95);
        press(Qt::Key_M, QStringLiteral("m"));
        QVERIFY(player()->isMuted());
        press(Qt::Key_M, QStringLiteral("m"));
        QVERIFY(!player()->isMuted());

        press(Qt::Key_BracketRight, QStringLiteral("]"));
        press(Qt::Key_BracketRight, QStringLiteral("]"));
        // Each press changes the speed by 0.25, so two give 1.5.
        QCOMPARE(player()->speed(), 1.5);
        press(Qt::Key_BracketLeft, QStringLiteral("["));
        QCOMPARE(player()->speed(), 1.25);
        press(Qt::Key_Backspace);
        QCOMPARE(player()->speed(), 1.0);
        // Twelve steps of 0.25 down from 1.0 would end at -2; the speed must stop at 0.25.
        for (int i = 0; i < 12; ++i)
            press(Qt::Key_BracketLeft, QStringLiteral("["));
        QCOMPARE(player()->speed(), 0.25);
    }

    void wheelChangesTheVolume() {
        QVERIFY(_host.openPlaying(_clips.clip(20)));
        const QPointF centre(_host.window()->width() / 2.0, _host.window()->height() / 2.0);
        // An angle of -120 is one notch of a common wheel turned down, and it counts as one volume
        // step.
        QWheelEvent down(centre, _host.window()->mapToGlobal(centre), {}, QPoint(0, -120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(_host.window(), &down);
        QTRY_COMPARE(player()->volume(), 0.95);
    }

    void escapeLeavesFullscreenBeforeAskingToLeave() {
        QVERIFY(_host.openPlaying(_clips.clip(20)));
        press(Qt::Key_F, QStringLiteral("f"));
        QTRY_VERIFY(fullscreen());
        // F and F11 switch the same state, so one can undo the other. The window changes state
        // with a delay, hence the waits.
        press(Qt::Key_F11);
        QTRY_VERIFY(!fullscreen());
        press(Qt::Key_F, QStringLiteral("f"));
        QTRY_VERIFY(fullscreen());

        // Escape is a shortcut: sent as the platform sends it, shortcuts first.
        QTest::keyClick(_host.window(), Qt::Key_Escape);
        QTRY_VERIFY(!fullscreen());
        QObject* dialog = named(QStringLiteral("exitDialog"));
        // The first Escape is used up by leaving fullscreen and must not also open the dialog.
        QVERIFY(!dialog->property("opened").toBool());
        QTest::keyClick(_host.window(), Qt::Key_Escape);
        QTRY_VERIFY(dialog->property("opened").toBool());
        // The dialog only asks: the first page and the player are both still on the stack.
        QCOMPARE(_host.depth(), 2);
    }

    void questionMarkShowsTheKeyList() {
        QVERIFY(_host.openPlaying(_clips.clip(20)));
        QObject* list = named(QStringLiteral("keyList"));
        QVERIFY(!list->property("visible").toBool());
        press(Qt::Key_Question, QStringLiteral("?"));
        QVERIFY(list->property("visible").toBool());
        QCOMPARE(named(QStringLiteral("keyListTitle"))->property("text").toString(),
                 QStringLiteral("Keyboard shortcuts"));
        // Sent as a plain key event, this Escape does not go through the shortcut; the key
        // handling has to close the list.
        press(Qt::Key_Escape);
        QVERIFY(!list->property("visible").toBool());
    }

    void volumeMuteAndSpeedAreRememberedForTheNextScreen() {
        QVERIFY(_host.openPlaying(_clips.clip(20)));
        press(Qt::Key_Down);
        press(Qt::Key_M, QStringLiteral("m"));
        press(Qt::Key_BracketRight, QStringLiteral("]"));
        QVERIFY(_host.leave());

        // A new screen is pushed here, so the values below must have been carried over from the
        // one that was left.
        QVERIFY(_host.openPlaying(_clips.clip(20)));
        QCOMPARE(player()->volume(), 0.95);
        QVERIFY(player()->isMuted());
        QCOMPARE(player()->speed(), 1.25);
        press(Qt::Key_M, QStringLiteral("m"));
        press(Qt::Key_Backspace);
        QVERIFY(_host.leave());
        // Unmuting is stored as the text "false"; the key is not removed.
        QCOMPARE(PreferencesStore::instance().getString(QStringLiteral("player_muted")),
                 QStringLiteral("false"));
    }

    void rotatedClipIsDrawnPortrait() {
        const QString clip =
            _clips.rotated(_clips.twoColourClip(QStringLiteral("red"), QStringLiteral("blue"), 3,
                                                QStringLiteral("320x240")),
                           90);
        QVERIFY(_host.openPlaying(clip));
        // The clip is coded as 320x240, and the quarter turn swaps the sides, so the player must
        // report the size after rotation.
        QCOMPARE(player()->frameWidth(), 240);
        QCOMPARE(player()->frameHeight(), 320);
        QQuickItem* area = _host.item(QStringLiteral("videoArea"));
        QVERIFY(area->height() > area->width());
        // Turned a quarter to the left, as the tag asks: the red top now lies on the left.
        const QRectF box = area->mapRectToScene(area->boundingRect());
        QImage shot;
        // Each round grabs a new picture, since the first frame may not be drawn yet, and the
        // comma makes the colour test the condition. The points lie a quarter in from the left and
        // right edges: a box 400 wide is sampled at 100 and 300, well away from the colour border
        // at 200.
        QTRY_VERIFY_WITH_TIMEOUT(
            (shot = _host.window()->grabWindow(),
             near(shot.pixelColor(int(box.left() + box.width() / 4), int(box.center().y())),
                  Qt::red)),
            10000);
        QVERIFY(near(shot.pixelColor(int(box.right() - box.width() / 4), int(box.center().y())),
                     Qt::blue));
    }
};

QTEST_MAIN(TestPlayerDesktop)
#include "test_player_desktop.moc"
