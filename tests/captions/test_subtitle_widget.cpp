/*
 * Puts a subtitle overlay in a real window and checks which caption it shows, when it repaints and
 * which pixels it leaves. Before each test init() builds a fresh window with a recording overlay
 * inside. The test hands over captions and a position, then reads shownText(), the list of painted
 * texts or a grabbed frame. The text can be read straight after a setter, but painting waits for
 * the event loop, so paint checks have to poll or settle first.
 */
#include "SubtitleWidget.h"
#include "Timing.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

namespace {

CaptionCue cue(const char* start, const char* end, const char* text) {
    return CaptionCue::fromCaption(GeneratedCaption{
        QString::fromLatin1(start), QString::fromLatin1(end), QString::fromLatin1(text)});
}

// The overlay as the player uses it, remembering what it painted.
class RecordingSubtitleWidget : public SubtitleWidget {
public:
    using SubtitleWidget::SubtitleWidget;
    QStringList painted;

    void paint(QPainter* painter) override {
        painted << shownText();
        SubtitleWidget::paint(painter);
    }
};

bool hasPixel(const QImage& image, const std::function<bool(QColor)>& wanted) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (wanted(image.pixelColor(x, y)))
                return true;
        }
    }
    return false;
}

} // namespace

// The overlay in an offscreen window of its own.
class TestSubtitleWidget : public QObject {
    Q_OBJECT

    std::unique_ptr<QQuickWindow> _window;
    // Not owned here: init() gives it the window's content item as parent, so it must not be
    // touched once cleanup() has dropped the window.
    RecordingSubtitleWidget* _overlay = nullptr;

    // Gives an already requested repaint 50 ms to happen. Needed where a test shows that nothing
    // was painted, since there is no condition to poll for.
    void settle() {
        QCoreApplication::processEvents();
        QTest::qWait(50);
    }

private slots:
    void init() {
        _window = std::make_unique<QQuickWindow>();
        _window->resize(800, 300);
        // Red 46, green 125, blue 50: the green value keeps the background out of both pixel
        // checks further down, which ask for green below 20 or below 70.
        _window->setColor(QColor(0x2E7D32));
        _overlay = new RecordingSubtitleWidget(_window->contentItem());
        _overlay->setWidth(800);
        _overlay->setHeight(200);
        _overlay->setFontSize(24);
        _window->show();
        QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
        settle();
        _overlay->painted.clear();
    }
    void cleanup() { _window.reset(); }

    void showsTheFirstMatchAtEachPosition_data() {
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<QString>("shown");
        QTest::newRow("before all") << qint64(500) << "";
        QTest::newRow("start") << qint64(1000) << "one";
        QTest::newRow("end inclusive") << qint64(2000) << "one";
        QTest::newRow("overlap, earlier wins") << qint64(2500) << "one";
        QTest::newRow("after the first") << qint64(3100) << "two";
        QTest::newRow("gap") << qint64(5000) << "";
        // The "bad" cue ends at 9000 and is listed before "three". Its unreadable start must
        // neither match nor stop the search.
        QTest::newRow("past a time that does not parse") << qint64(7000) << "three";
    }
    void showsTheFirstMatchAtEachPosition() {
        QFETCH(qint64, positionMs);
        QFETCH(QString, shown);
        _overlay->setCaptions({cue("00:00:01,000", "00:00:03,000", "one"),
                               cue("00:00:02,000", "00:00:04,000", "two"),
                               cue("00:00:0x,000", "00:00:09,000", "bad"),
                               cue("00:00:06,000", "00:00:08,000", "three")});
        _overlay->setPosition(positionMs);
        QCOMPARE(_overlay->shownText(), shown);
    }

    void newEmptyListClearsAtOnceWhilePaused() {
        _overlay->setCaptions({cue("00:00:00,000", "00:00:05,000", "hello")});
        _overlay->setPosition(1000);
        QCOMPARE(_overlay->shownText(), QStringLiteral("hello"));
        QCOMPARE(_overlay->captionList().value(0).text, QStringLiteral("hello"));
        // No new position follows, so setCaptions() itself has to look up the text again for
        // position 1000.
        _overlay->setCaptions({});
        QCOMPARE(_overlay->shownText(), QString());
    }

    void repaintsOnlyWhenTheTextChanges() {
        _overlay->setCaptions({cue("00:00:01,000", "00:00:03,000", "first caption"),
                               cue("00:00:03,001", "00:00:05,000", "second caption")});
        _overlay->setPosition(1000);
        QTRY_COMPARE(_overlay->painted, QStringList{"first caption"});
        // Eight positions, 1250 to 3000, all inside the first cue; the last sits on its end, which
        // still counts.
        for (qint64 at = 1250; at <= 3000; at += 250)
            _overlay->setPosition(at);
        settle();
        QCOMPARE(_overlay->painted, QStringList{"first caption"});

        _overlay->setPosition(3250);
        QTRY_COMPARE(_overlay->painted, (QStringList{"first caption", "second caption"}));
        // A new size or colour is drawn at once.
        _overlay->setColor(Qt::yellow);
        // Wait for this paint before the next change: two updates requested in one frame are
        // merged into a single paint, and the count would stop at 3.
        QTRY_COMPARE(_overlay->painted.size(), 3);
        _overlay->setFontSize(30);
        QTRY_COMPARE(_overlay->painted.size(), 4);
    }

    void drawsAnOutlineUnderTheFill() {
        _overlay->setColor(QColor(0xFF0000));
        _overlay->setFontSize(40);
        _overlay->setCaptions({cue("00:00:00,000", "00:00:05,000", "WWW HHH")});
        _overlay->setPosition(0);
        QTRY_VERIFY(!_overlay->painted.isEmpty());
        const QImage frame = _window->grabWindow();
        QVERIFY(hasPixel(frame, [](QColor c) { return c.red() > 240 && c.green() < 20; }));
        // The dark outline shows around the red fill, over the green background.
        QVERIFY(hasPixel(frame, [](QColor c) { return c.red() < 100 && c.green() < 70; }));
        // Nothing drawn in the side paddings.
        const QImage left = frame.copy(0, 0, 80 * frame.devicePixelRatio(), frame.height());
        QVERIFY(!hasPixel(left, [](QColor c) { return c != QColor(0x2E7D32); }));
        QVERIFY(_overlay->implicitHeight() > 40);
    }

    void followsThePositionBetweenReports() {
        _overlay->setCaptions({cue("00:00:01,000", "00:00:01,500", "soon"),
                               cue("00:00:01,500", "00:00:09,000", "later")});
        _overlay->setPosition(960);
        _overlay->setPlaying(true);
        QCOMPARE(_overlay->shownText(), QString());
        // No further report: the overlay brings the caption up by itself.
        QTRY_COMPARE_WITH_TIMEOUT(_overlay->shownText(), QStringLiteral("soon"), 1000);
        // A report a little behind the followed position keeps the caption.
        _overlay->setPosition(990);
        // 990 lies before the cue's start at 1000, yet while playing this small step back does not
        // clear the text. The same 990 does so below, once paused.
        QCOMPARE(_overlay->shownText(), QStringLiteral("soon"));
        // While paused a report is taken as it is.
        _overlay->setPlaying(false);
        _overlay->setPosition(990);
        QCOMPARE(_overlay->shownText(), QString());
    }

    void doubleRateReachesTheNextCaptionSooner() {
        _overlay->setCaptions({cue("00:00:01,000", "00:00:01,040", "first"),
                               cue("00:00:01,041", "00:00:09,000", "next")});
        _overlay->setPlaybackRate(2.0);
        _overlay->setPosition(1000);
        _overlay->setPlaying(true);
        QCOMPARE(_overlay->shownText(), QStringLiteral("first"));
        QElapsedTimer clock;
        clock.start();
        // 41 ms of media at rate 2.0 take about 20.5 ms, which leaves room above the lower bound
        // of 15.
        QTRY_COMPARE_WITH_TIMEOUT(_overlay->shownText(), QStringLiteral("next"), 1000);
        // Forty-one milliseconds of media at double speed; timers may fire a few ms early.
        QVERIFY(clock.elapsed() >= 15);
    }

    void longCaptionIsBalancedForTheWindowWidth() {
        _overlay->setCaptions({cue("00:00:00,000", "00:00:05,000", "ab ab ab ab ab ab ab ab")});
        _overlay->setPosition(10);
        // Eight words and seven spaces make 23 characters; the break replaces the middle space and
        // leaves 11 on each line. It is part of shownText(), not added while painting.
        QCOMPARE(_overlay->shownText(), QStringLiteral("ab ab ab ab\nab ab ab ab"));
    }
};

QTEST_MAIN(TestSubtitleWidget)
#include "test_subtitle_widget.moc"
