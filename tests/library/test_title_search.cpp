/*
 * Checks the scores, order and indexes that TitleSearch gives for libraries built from plain title
 * lists. The scores table runs one query against a one-title library per row, so a wrong score
 * cannot hide behind another hit. The remaining tests cover what needs several titles: ranking, a
 * library of thousands and the words of a long query. matches() yields indexes with scores, while
 * search() yields the records themselves.
 */
#include "BitapMatcher.h"
#include "TitleSearch.h"

#include <QtTest>

// Scores worked out by hand: errors / query length + start / 100, counted up to 0.4; an exact
// title scores 0 and any other perfect match 0.001; queries over 32 characters match any of
// their words literally with 0.5.
class TestTitleSearch : public QObject {
    Q_OBJECT

    static QList<HistoryRecord> library(const QStringList& titles) {
        QList<HistoryRecord> records;
        for (const QString& title : titles)
            records.append(HistoryRecord{{QStringLiteral("title"), title},
                                         {QStringLiteral("path"), QStringLiteral("/m/") + title}});
        return records;
    }

private slots:
    void scores_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("title");
        QTest::addColumn<double>("expected"); // < 0: no match

        // With 40 leading characters the match starts at 40 and scores 0 + 40/100 = 0.4, which
        // still counts; the row that adds one more z reaches 0.41 and drops out.
        const QString farTail = QString(40, QLatin1Char('z')) + QStringLiteral("abcdefghij");
        // These 38 characters exceed the 32-character limit, so the words are looked up one by
        // one. Each word carries signs that a regular expression would interpret, which shows
        // whether they are taken literally.
        const QString long33 = QStringLiteral("(hello) [world] c++ a.b ^start$ and|or");
        QTest::newRow("exact, other case") << "Holiday"
                                           << "HOLIDAY" << 0.0;
        QTest::newRow("prefix") << "hol"
                                << "Holiday in Rome" << 0.001;
        QTest::newRow("inside at 4") << "day"
                                     << "holiday" << 0.04;
        QTest::newRow("one substitution") << "holiyay"
                                          << "holiday" << 1.0 / 7;
        QTest::newRow("one missing letter") << "hallowen"
                                            << "Halloween party" << 1.0 / 8;
        // The match starts at index 3 with one wrong letter of seven, so both parts add up: about
        // 0.143 + 0.03.
        QTest::newRow("typo and distance") << "holiyay"
                                           << "my holiday" << 1.0 / 7 + 0.03;
        QTest::newRow("title shorter than query") << "abcd"
                                                  << "abc" << 0.25;
        QTest::newRow("two errors of five at 0") << "abcde"
                                                 << "abcxy" << 0.4;
        QTest::newRow("two errors of five at 1") << "abcde"
                                                 << "zabcxy" << -1.0;
        QTest::newRow("exact at 40") << "abcdefghij" << farTail << 0.4;
        QTest::newRow("exact at 41") << "abcdefghij" << QString(QLatin1Char('z') + farTail) << -1.0;
        QTest::newRow("nothing alike") << "zzz"
                                       << "holiday" << -1.0;
        QTest::newRow("non-ASCII") << "café"
                                   << "Le Café du coin" << 0.03;
        QTest::newRow("long, word with regex signs") << long33 << "Learning C++ fast" << 0.5;
        QTest::newRow("long, literal dot") << long33 << "A.B testing" << 0.5;
        QTest::newRow("long, no pattern meaning") << long33 << "hello world axb start" << -1.0;
        // The title contains both "and" and "or", so reading the bar as an alternative would
        // produce a match here.
        QTest::newRow("long, alternative bar is literal") << long33 << "sand or rock" << -1.0;
    }

    void scores() {
        QFETCH(QString, query);
        QFETCH(QString, title);
        QFETCH(double, expected);
        const TitleSearch search(library({title}));
        const QList<TitleSearch::Match> found = search.matches(query);
        // The message uses value(0) because it gives a default Match on an empty list, where
        // first() would be out of bounds.
        if (expected < 0) {
            QVERIFY2(found.isEmpty(), qPrintable(QString::number(found.value(0).score)));
            return;
        }
        QCOMPARE(found.size(), 1);
        // QCOMPARE allows doubles a tiny relative difference, so sums such as 1/7 + 0.03 need not
        // agree to the last bit. Against 0.0 that allowance vanishes, and an exact title must
        // score exactly zero.
        QCOMPARE(found.first().score, expected);
    }

    void resultsComeBestFirst() {
        const TitleSearch search(library(
            {QStringLiteral("My holiday clip"), QStringLiteral("Clip"), QStringLiteral("Garden"),
             QStringLiteral("clip of the day"), QStringLiteral("A clap")}));
        QStringList titles;
        for (const HistoryRecord& record : search.search(QStringLiteral("clip")))
            titles.append(record.value(QStringLiteral("title")).toString());
        // 0, 0.001, 0.11, 0.25 + 0.02
        QCOMPARE(titles,
                 QStringList({QStringLiteral("Clip"), QStringLiteral("clip of the day"),
                              QStringLiteral("My holiday clip"), QStringLiteral("A clap")}));
        // An empty query filters nothing: even Garden, which "clip" left out, comes back.
        QCOMPARE(search.search(QString()).size(), 5);
    }

    // A list this long is matched in slices on several threads; the last slice counts too.
    void aLargeLibraryIsSearchedToItsLastTitle() {
        QStringList titles;
        // This gives 6145 titles, one past a multiple of 2048, with the only match at index 6144;
        // slicing that dropped the remainder would find nothing.
        for (int i = 0; i < 3 * 2048 + 1; ++i)
            titles.append(QStringLiteral("Clip %1").arg(i));
        titles.last() = QStringLiteral("Wedding");
        const TitleSearch search(library(titles));
        const QList<TitleSearch::Match> found = search.matches(QStringLiteral("wedding"));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().index, titles.size() - 1);
    }

    void longQueryIgnoresEmptyWords() {
        // Trailing blanks make no empty word that would match every title.
        const QString query = QStringLiteral("   holiday pictures from the seaside trip   ");
        // Guards the premise: a query within the limit would take the approximate path and say
        // nothing about words.
        QVERIFY(query.size() > BitapMatcher::maxQueryLength);
        const TitleSearch search(library({QStringLiteral("Garden"), QStringLiteral("Seaside")}));
        const QList<TitleSearch::Match> found = search.matches(query);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().index, 1);
    }
};

QTEST_GUILESS_MAIN(TestTitleSearch)
#include "test_title_search.moc"
