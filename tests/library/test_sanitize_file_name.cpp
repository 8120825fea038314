/*
 * Feeds a table of names to sanitizeFileName and compares each result with an exact expected
 * string. The rows pin a one-for-one replacement: a UTF-16 unit outside the kept characters
 * becomes one underscore, so the length stays the same. Each row runs as its own case, without an
 * application object.
 */
#include "SanitizeFileName.h"

#include <QtTest>

class TestSanitizeFileName : public QObject {
    Q_OBJECT

private slots:
    void replacesEveryUnitOutsideTheKeptSet_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("kept as is") << "My Clip_2-final.mp4"
                                    << "My Clip_2-final.mp4";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("punctuation") << "a/b\\c:d*e?f\"g<h>i|j"
                                     << "a_b_c_d_e_f_g_h_i_j";
        QTest::newRow("accented letter") << "caf\u00e9.mp4"
                                         << "caf_.mp4";
        QTest::newRow("chinese") << "\u89c6\u9891.mp4"
                                 << "__.mp4";
        QTest::newRow("arabic") << "\u0641\u064a\u062f\u064a\u0648"
                                << "_____";
        // U+1F600 takes a surrogate pair in a QString, and each half is replaced separately,
        // giving two underscores for one visible character.
        QTest::newRow("outside the basic plane is two units") << "a\U0001F600b"
                                                              << "a__b";
        QTest::newRow("tab and newline") << "a\tb\nc"
                                         << "a_b_c";
        QTest::newRow("dots stay") << ".."
                                   << "..";
    }

    void replacesEveryUnitOutsideTheKeptSet() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(sanitizeFileName(name), expected);
    }
};

QTEST_APPLESS_MAIN(TestSanitizeFileName)
#include "test_sanitize_file_name.moc"
