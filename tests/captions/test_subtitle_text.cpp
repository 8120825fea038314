/*
 * Checks the text and time handling behind the subtitle overlay: parsing time strings, turning
 * captions into cues, finding the cue for a position and splitting long text into two balanced
 * lines. Parsing, conversion and splitting are driven by tables. The lookup is compared with a
 * plain scan of the caption list that serves as the reference, first on hand-made edge cases and
 * then on many random captions. Parsed durations and timeline positions are in microseconds, while
 * cues hold milliseconds.
 */
#include "CaptionCue.h"
#include "CaptionTimeline.h"
#include "SubtitleLineBalancer.h"
#include "SubtitleTiming.h"

#include <QFont>
#include <QtTest>
#include <optional>

using SubtitleLineBalancer::balanceText;
using SubtitleTiming::parseDuration;

namespace {

GeneratedCaption cue(const char* start, const char* end, const char* text) {
    return GeneratedCaption{QString::fromLatin1(start), QString::fromLatin1(end),
                            QString::fromLatin1(text)};
}

// The lookup as the overlay was first described: walk the list, parse each caption's times, take
// the first whose span holds the position.
int firstMatchByScan(const QList<GeneratedCaption>& captions, qint64 positionUs) {
    // Both ends of a span belong to it, and the lowest index wins when several hold the position.
    // A caption with an unreadable time is passed over, and one that ends before it starts can
    // never match.
    for (int index = 0; index < captions.size(); ++index) {
        const auto start = parseDuration(captions[index].startTime);
        const auto end = parseDuration(captions[index].endTime);
        if (start && end && *start <= positionUs && positionUs <= *end)
            return index;
    }
    return -1;
}

// Splits depend on the measured width of the text, so the tests need one fixed font. Qt
// substitutes another family if this one is not installed, which is why the rows below rely on
// equal words or on the large difference between "M" and "i".
QFont captionFont() {
    QFont font(QStringLiteral("Proxima Nova"));
    font.setPixelSize(24);
    font.setWeight(QFont::Bold);
    return font;
}

} // namespace

class TestSubtitleText : public QObject {
    Q_OBJECT

private slots:
    void parseDurationTable_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<std::optional<qint64>>("micros");
        const std::optional<qint64> none;
        QTest::newRow("zero") << "00:00:00,000" << std::optional<qint64>(0);
        QTest::newRow("every field") << "01:02:03,004" << std::optional<qint64>(3'723'004'000);
        // The last field is a count of milliseconds and not a decimal fraction, so ",4" is 4 ms.
        // The whole is 3723 seconds and 4 ms.
        QTest::newRow("short fields") << "1:2:3,4" << std::optional<qint64>(3'723'004'000);
        QTest::newRow("long fields") << "0001:00:00,0005" << std::optional<qint64>(3'600'005'000);
        QTest::newRow("hundred hours") << "100:00:00,000" << std::optional<qint64>(360'000'000'000);
        QTest::newRow("fifth field ignored")
            << "00:00:01,500,7" << std::optional<qint64>(1'500'000);
        // Colon and comma both separate fields, so this reads the same as "00:00:01,500". A dot
        // does not, which leaves the next row with only three fields.
        QTest::newRow("colons only") << "00:00:01:500" << std::optional<qint64>(1'500'000);
        QTest::newRow("dot for comma") << "00:00:01.500" << none;
        QTest::newRow("three fields") << "00:00:01" << none;
        QTest::newRow("empty") << "" << none;
        QTest::newRow("empty field") << "00::01,000" << none;
        QTest::newRow("letters") << "aa:00:00,000" << none;
        QTest::newRow("sign") << "-1:00:00,000" << none;
        QTest::newRow("blank") << " 00:00:01,000" << none;
        // The hours alone do not fit into 64 bits. In the next row they do, but 9,999,999,999
        // hours times 3,600,000,000 microseconds do not, so the total has to be checked too.
        QTest::newRow("overflow") << "99999999999999999999:00:00,000" << none;
        QTest::newRow("overflow in total") << "9999999999:00:00,000" << none;
    }
    void parseDurationTable() {
        QFETCH(QString, time);
        QFETCH(std::optional<qint64>, micros);
        QCOMPARE(parseDuration(time), micros);
    }

    void cueTimesTable_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<qint64>("startMs");
        QTest::addColumn<qint64>("endMs");
        QTest::addColumn<bool>("timed");
        const qint64 untimed = CaptionCue::untimed;
        QTest::newRow("milliseconds") << "00:00:01,500"
                                      << "00:00:02,000" << qint64(1500) << qint64(2000) << true;
        QTest::newRow("hours") << "01:02:03,004"
                               << "10:00:00,000" << qint64(3'723'004) << qint64(36'000'000) << true;
        // Only the side that cannot be parsed gets the untimed value; the other keeps its time. A
        // cue counts as timed only if both sides are readable and in order, as the last row shows.
        QTest::newRow("malformed start") << "00:00:0x,000"
                                         << "00:00:02,000" << untimed << qint64(2000) << false;
        QTest::newRow("malformed end") << "00:00:01,000"
                                       << "00:00:02.000" << qint64(1000) << untimed << false;
        QTest::newRow("ends before it starts")
            << "00:00:05,000"
            << "00:00:04,000" << qint64(5000) << qint64(4000) << false;
    }
    void cueTimesTable() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(qint64, startMs);
        QFETCH(qint64, endMs);
        QFETCH(bool, timed);
        const CaptionCue cue = CaptionCue::fromCaption({start, end, QStringLiteral("text")});
        QCOMPARE(cue, (CaptionCue{startMs, endMs, QStringLiteral("text")}));
        QCOMPARE(cue.isTimed(), timed);
    }

    void lookupMatchesTheScan() {
        const QList<GeneratedCaption> captions{
            cue("00:00:01,000", "00:00:02,000", "first"),
            cue("00:00:01,500", "00:00:03,000", "overlaps first, loses while both hold"),
            cue("00:00:02,500", "00:00:02,600", "inside the second, loses"),
            cue("00:00:04,000", "00:00:04,000", "one instant"),
            cue("00:00:05,000", "00:00:04,000", "ends before it starts"),
            cue("bad", "00:00:09,000", "start does not parse"),
            cue("00:00:06,000", "00:00:06.500", "end does not parse"),
            cue("00:00:05,500", "00:00:07,000", "after the bad ones"),
            cue("00:00:06,800", "00:00:08,000", "overlaps the previous one"),
            cue("00:00:00,000", "00:00:10,000", "covers everything, always last"),
            cue("00:00:12,000", "00:00:13,000", "after a gap"),
            cue("00:00:12,000", "00:00:13,000", "same span, later"),
        };
        const CaptionTimeline timeline(CaptionCue::fromCaptions(captions));
        // Every readable edge is probed one microsecond before, on and after it, and a quarter of
        // a second later. This includes the readable edge of a caption whose other time is broken.
        QList<qint64> probes{-1, 0};
        for (const GeneratedCaption& caption : captions) {
            for (const QString& time : {caption.startTime, caption.endTime}) {
                if (const auto at = parseDuration(time))
                    probes << *at - 1 << *at << *at + 1 << *at + 250'000;
            }
        }
        for (const qint64 probe : probes)
            QVERIFY2(timeline.indexAt(probe) == firstMatchByScan(captions, probe),
                     qPrintable(QString::number(probe)));

        // The edges the overlay promises, spelled out.
        QCOMPARE(timeline.indexAt(2'000'000), 0);
        // The end at 2,000,000 still belongs to the first caption. One microsecond later it is
        // over and the second, running since 1.5 seconds, takes its place.
        QCOMPARE(timeline.indexAt(2'000'001), 1);
        // The caption of a single instant wins over the one that covers everything, because it
        // comes earlier in the list.
        QCOMPARE(timeline.indexAt(4'000'000), 3);
        QCOMPARE(timeline.indexAt(11'000'000), -1);
        // Captions 10 and 11 have the same span, so the earlier one is shown.
        QCOMPARE(timeline.indexAt(13'000'000), 10);
        QCOMPARE(timeline.indexAt(13'000'001), -1);
        // The second caption starts at 1,500,000 but stays hidden behind the first, so this is no
        // change. The next one comes just after the first caption's last instant.
        QCOMPARE(timeline.nextChangeAfter(1'000'000), std::optional<qint64>(2'000'001));
        QCOMPARE(timeline.nextChangeAfter(13'000'000), std::optional<qint64>(13'000'001));
        QCOMPARE(timeline.nextChangeAfter(13'000'001), std::nullopt);
    }

    void lookupMatchesTheScanOnManyCues() {
        QList<GeneratedCaption> captions;
        // The fixed seed gives the same captions and probes on every run, so a failure can be
        // repeated.
        QRandomGenerator random(7);
        for (int i = 0; i < 2000; ++i) {
            // 2000 starts within 600 seconds and lengths below 8 seconds make many captions
            // overlap, which tests the rule that the earliest in the list wins.
            const int start = random.bounded(600'000);
            const int length = random.bounded(8'000);
            const auto time = [](int ms) {
                return QStringLiteral("%1:%2:%3,%4")
                    .arg(ms / 3'600'000, 2, 10, QLatin1Char('0'))
                    .arg(ms / 60'000 % 60, 2, 10, QLatin1Char('0'))
                    .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
                    .arg(ms % 1000, 3, 10, QLatin1Char('0'));
            };
            // The end of every 97th caption is unreadable, so the timeline has to leave such
            // captions out and still report the original list index.
            captions.append({time(start), i % 97 == 0 ? QStringLiteral("x") : time(start + length),
                             QString::number(i)});
        }
        const CaptionTimeline timeline(CaptionCue::fromCaptions(captions));
        for (int probe = 0; probe < 2000; ++probe) {
            // The random part adds -1, 0 or 1 microsecond to a whole millisecond, so probes fall
            // on both sides of the edges. The range runs past 608 seconds, beyond the end of the
            // last possible caption.
            const qint64 at =
                static_cast<qint64>(random.bounded(620'000)) * 1000 + random.bounded(3) - 1;
            QCOMPARE(timeline.indexAt(at), firstMatchByScan(captions, at));
        }
    }

    void balanceTextTable_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("maxWidth");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << "" << 800.0 << "";
        // Seven words are left alone even at a width of 100; splitting starts at eight.
        QTest::newRow("seven long words stay")
            << "Extraordinarily long words never get broken here" << 100.0
            << "Extraordinarily long words never get broken here";
        QTest::newRow("eight words split in the middle")
            << "ab ab ab ab ab ab ab ab" << 800.0 << "ab ab ab ab\nab ab ab ab";
        // Nine words can be split 4 and 5 or 5 and 4 with the same difference in width, and the
        // earlier split is kept.
        QTest::newRow("tie keeps the earlier split")
            << "ab ab ab ab ab ab ab ab ab" << 800.0 << "ab ab ab ab\nab ab ab ab ab";
        QTest::newRow("widths, not word counts")
            << "MMMMMMMMMMMM MMMMMMMMMMMM i i i i i i" << 2000.0
            << "MMMMMMMMMMMM MMMMMMMMMMMM\ni i i i i i";
        // Splitting after the wide word would be the most even, but each line needs at least two
        // words, so one "i" joins it.
        QTest::newRow("two words stay on each line")
            << "MMMMMMMMMMMMMMMMMMMMMMMM i i i i i i i" << 2000.0
            << "MMMMMMMMMMMMMMMMMMMMMMMM i\ni i i i i i";
        // Every line is wider than one pixel and counts as exactly one, so all splits tie and the
        // first allowed one, after two words, wins.
        QTest::newRow("lines clipped to the width tie at the first split")
            << "ab ab ab ab ab ab ab ab" << 1.0 << "ab ab\nab ab ab ab ab ab";
        // There are seven visible words, and the empty one between the two blanks makes the eighth
        // that allows a split. The blanks themselves are kept.
        QTest::newRow("two blanks make an empty word")
            << "ab  ab ab ab ab ab ab" << 800.0 << "ab  ab ab\nab ab ab ab";
        // Eight words; a line is measured up to its first line feed.
        QTest::newRow("a line feed is no separator")
            << "ab ab\nab ab ab ab ab ab ab" << 800.0 << "ab ab\nab ab ab ab ab\nab ab";
    }
    void balanceTextTable() {
        QFETCH(QString, text);
        QFETCH(qreal, maxWidth);
        QFETCH(QString, shown);
        QCOMPARE(balanceText(text, captionFont(), maxWidth), shown);
    }
};

// Measuring text needs a GUI application, so the main function without one would not do here.
QTEST_MAIN(TestSubtitleText)
#include "test_subtitle_text.moc"
