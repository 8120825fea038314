/*
 * Checks the shell's rules for colours, window widths, text sizes, locales and translations, with
 * no window open. Many tests come in pairs: a slot ending in _data fills a table, and the slot of
 * the same name runs once per row. The colour table at the top feeds both palette tests, so the
 * lookup by key and the typed palette are held to the same values. Two tests go beyond fixed rows:
 * one scans the QML sources for stray colours, the other loads the translations of each supported
 * language.
 */
#include "AppLocalizations.h"
#include "ColorConfigWithDarkMode.h"
#include "LanguageList.h"
#include "LocalizationExtension.h"
#include "Palette.h"
#include "ResponsiveUtil.h"
#include "ScreenScale.h"
#include "SupportedLocales.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <vector>

namespace {

// A colour's light and dark values.
struct PaletteRow {
    const char* name;
    // Written as 0xAARRGGBB, the layout QColor::rgba() returns, so the alpha is compared too.
    uint light;
    uint dark;
};

// The colours the views could always read by name, in both variants.
const std::vector<PaletteRow>& namedColours() {
    // Built on the first call and shared by reference; callers copy it before adding rows of their
    // own.
    static const std::vector<PaletteRow> rows{
        {"appThemeColor", 0xFFFFFFFF, 0xFF000000},
        {"primaryColor", 0xFF03A9F4, 0xFF03A9F4},
        {"bgColor", 0xFFF9F9F9, 0xFF111111},
        {"bgColor2", 0xFFFFFFFF, 0xFF191919},
        {"fieldsBgColor2", 0xFFFFFFFF, 0xFF202020},
        {"secondaryBgColor", 0xFF9E9E9E, 0xFF9E9E9E},
        {"borderColorLevel1", 0xFFDDDDDD, 0xFF262626},
        {"borderColorLevel2", 0xFFD8D8D8, 0xFFD8D8D8},
        {"filledItemBackground", 0xFFF2F2F2, 0xFF202020},
        {"greyIconColor", 0xFF666666, 0xFF999999},
        {"greyTextColor", 0xFF999999, 0xFF999999},
        {"titleTextColor", 0xFF222222, 0xFFEEEEEE},
        {"greyButtonColor", 0xFFE5E5E5, 0xFF444444},
        {"extraDarkColor", 0xFFEEEEEE, 0xFF111111},
        {"darkColor", 0xFFCCCCCC, 0xFF191919},
        {"grayColor", 0xFFAAAAAA, 0xFF252525},
        {"lessGrayColor", 0xFFBBBBBB, 0xFF383838},
        {"snackBarBgColor", 0xFFEEEEEE, 0xFF333333},
        {"snackBarTextColor", 0xFF000000, 0xFFFFFFFF},
        {"searchPlaceholderColor", 0xFF999999, 0xFF999999},
    };
    return rows;
}

// Keeps the order of the entries, so comparing the result also checks how the list is sorted.
QStringList names(const QList<LanguageOption>& entries) {
    QStringList list;
    for (const LanguageOption& entry : entries)
        list.append(entry.name);
    return list;
}

} // namespace

class TestShellRules : public QObject {
    Q_OBJECT

private slots:
    void paletteTable_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<uint>("light");
        QTest::addColumn<uint>("dark");
        std::vector<PaletteRow> rows = namedColours();
        // Unknown keys, and the lookup is case-sensitive.
        rows.insert(rows.end(), {{"noSuchKey", 0xFFFFFFFF, 0xFF000000},
                                 {"BgColor", 0xFFFFFFFF, 0xFF000000},
                                 {"", 0xFFFFFFFF, 0xFF000000}});
        for (const auto& row : rows)
            QTest::newRow(row.name) << QString::fromLatin1(row.name) << row.light << row.dark;
    }
    void paletteTable() {
        QFETCH(QString, key);
        QFETCH(uint, light);
        QFETCH(uint, dark);
        // The second argument picks the variant: false is light, true is dark.
        QCOMPARE(ColorConfigWithDarkMode::getColor(key, false).rgba(), light);
        QCOMPARE(ColorConfigWithDarkMode::getColor(key, true).rgba(), dark);
    }

    // Every colour the views can read from a palette, in both variants; a colour added to the
    // palette without a row here fails.
    void typedPaletteTable_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<uint>("light");
        QTest::addColumn<uint>("dark");
        std::vector<PaletteRow> rows = namedColours();
        // Colours checked on the typed palette but not through the lookup by key. The first two
        // digits are the alpha: 0x80 in dialogBarrierColor is 128 of 255, about half opaque.
        const std::vector<PaletteRow> added{
            {"highlightColor", 0xFF2196F3, 0xFF2196F3},
            {"onAccentColor", 0xFFFFFFFF, 0xFFFFFFFF},
            {"errorColor", 0xFFD32F2F, 0xFFD32F2F},
            {"dangerColor", 0xFFE53935, 0xFFE53935},
            {"dangerDownColor", 0xFFB71C1C, 0xFFB71C1C},
            {"destructiveTextColor", 0xFFFF3B30, 0xFFFF3B30},
            {"cancelTextColor", 0xFF8E8E93, 0xFF8E8E93},
            {"successColor", 0xFF4CAF50, 0xFF4CAF50},
            {"progressTrackColor", 0xFF424242, 0xFF424242},
            {"keyNameColor", 0xFF90CAF9, 0xFF90CAF9},
            {"toastColor", 0xDD333333, 0xDD333333},
            {"sheetBarrierColor", 0x8A000000, 0x8A000000},
            {"dialogBarrierColor", 0x80000000, 0x80000000},
            {"disabledButtonColor", 0xFF999999, 0xFF757575},
            {"frameWindowColor", 0xFFFAFAFA, 0xFF121212},
            {"frameTextColor", 0xFF1C1B1F, 0xFFE6E1E5},
            {"frameFieldColor", 0xFFFFFFFF, 0xFF1E1E1E},
            {"frameButtonColor", 0xFFE0E0E0, 0xFF2C2C2C},
            {"frameMidColor", 0xFFBDBDBD, 0xFF616161},
            {"frameShadeColor", 0xFF757575, 0xFF9E9E9E},
        };
        rows.insert(rows.end(), added.begin(), added.end());
        // Collects the row names, to be compared below with the properties the palette really has.
        QStringList tabled;
        for (const auto& row : rows) {
            QTest::newRow(row.name) << QString::fromLatin1(row.name) << row.light << row.dark;
            tabled.append(QString::fromLatin1(row.name));
        }
        QStringList properties;
        const QMetaObject& palette = Palette::staticMetaObject;
        // Starting at propertyOffset() leaves out inherited properties such as objectName.
        for (int i = palette.propertyOffset(); i < palette.propertyCount(); ++i)
            properties.append(QString::fromLatin1(palette.property(i).name()));
        // Rows and properties are declared in different orders, so both lists are sorted first.
        // The comparison works both ways: a property without a row fails, and so does a row that
        // names no property or appears twice.
        tabled.sort();
        properties.sort();
        QCOMPARE(properties, tabled);
    }
    void typedPaletteTable() {
        QFETCH(QString, name);
        QFETCH(uint, light);
        QFETCH(uint, dark);
        const Palette lightPalette(Palette::Variant::Light);
        const Palette darkPalette(Palette::Variant::Dark);
        // property() takes a narrow string, so the name is converted once and used for both
        // palettes.
        const QByteArray property = name.toLatin1();
        QCOMPARE(lightPalette.property(property).value<QColor>().rgba(), light);
        QCOMPARE(darkPalette.property(property).value<QColor>().rgba(), dark);
    }

    // The views take their colours from the typed palette only: no lookup by key, and a hex colour
    // only as a named colour property of its own file (a glyph's colour drawn nowhere else).
    void viewsReadTheTypedPalette() {
        // Matches a quoted colour of 3 to 8 hex digits, such as "#fff" or "#80000000".
        const QRegularExpression hexColour(QStringLiteral("\"#[0-9A-Fa-f]{3,8}\""));
        // Anchored at both ends, so the declaration must be the whole line. A line reading
        // property color ink: "#fff" passes, while color: "#fff" counts as a fault, and so does a
        // declaration with a comment after it.
        const QRegularExpression namedColour(
            QStringLiteral("^\\s*(readonly )?property color \\w+: \"#[0-9A-Fa-f]{3,8}\"$"));
        const QString sources = qEnvironmentVariable("VELO_SOURCE_DIR") + QStringLiteral("/src");
        // Faults are gathered as path:line and compared at the end, so one run reports them
        // together instead of stopping at the first.
        QStringList faults;
        int files = 0;
        QDirIterator it(sources, {QStringLiteral("*.qml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            ++files;
            // Raised before use, so the first line of a file is number 1, as editors show it.
            int number = 0;
            for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
                ++number;
                const bool keyLookup = line.contains(QLatin1String("Theme.color("));
                const bool strayHex = line.contains(hexColour) && !line.contains(namedColour);
                if (keyLookup || strayHex)
                    faults.append(it.filePath() + QLatin1Char(':') + QString::number(number));
            }
        }
        // Guards against an empty scan. With VELO_SOURCE_DIR unset or wrong, no files would be
        // found and the list of faults would be empty as well.
        QVERIFY(files > 40);
        QCOMPARE(faults, QStringList());
    }

    // The rows sit on both sides of the limits: 600 is still narrow and 601 is wide, 1200 is not
    // yet large and 1201 is. A narrow window may use its full width, and the wider ones get a
    // fixed 800 or 1200. The font sizes 21.6 and 19.2 are 24 times 0.9 and 0.8.
    void breakpoints_data() {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<QSizeF>("design");
        QTest::addColumn<qreal>("maxWidth");
        QTest::addColumn<qreal>("fontSize");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("large");
        QTest::newRow("360") << 360.0 << QSizeF(360, 800) << 360.0 << 24.0 << false << false;
        QTest::newRow("600") << 600.0 << QSizeF(360, 800) << 600.0 << 24.0 << false << false;
        QTest::newRow("601") << 601.0 << QSizeF(800, 1200) << 800.0 << 21.6 << true << false;
        QTest::newRow("700") << 700.0 << QSizeF(800, 1200) << 800.0 << 21.6 << true << false;
        QTest::newRow("1200") << 1200.0 << QSizeF(800, 1200) << 800.0 << 21.6 << true << false;
        // A large window also counts as wide, so code that tests for both has to ask for large
        // first.
        QTest::newRow("1201") << 1201.0 << QSizeF(1440, 900) << 1200.0 << 19.2 << true << true;
    }
    void breakpoints() {
        QFETCH(qreal, width);
        QFETCH(QSizeF, design);
        QFETCH(qreal, maxWidth);
        QFETCH(qreal, fontSize);
        QFETCH(bool, wide);
        QFETCH(bool, large);
        const ScreenScale scale(width, 1000);
        QCOMPARE(scale.designSize(), design);
        QCOMPARE(scale.wide(), wide);
        QCOMPARE(scale.large(), large);
        QCOMPARE(ResponsiveUtil::getMaxWidth(width), maxWidth);
        QCOMPARE(ResponsiveUtil::getFontSize(width), fontSize);
    }

    void unitsFollowTheDesignSize() {
        // 1201 is the first large width, with a design of 1440x900. So w(100) is 100 * 1201 /
        // 1440, about 83.4, and h(90) stays 90 because the height equals the design's.
        const ScreenScale large(1201, 900);
        QCOMPARE(large.w(100), 100 * 1201.0 / 1440);
        QCOMPARE(qRound(large.w(100) * 10), 834);
        QCOMPARE(large.h(90), 90.0);
        // One pixel less in width selects the 800x1200 design: w(100) is 100 * 1200 / 800 = 150,
        // and h(100) is 100 * 600 / 1200 = 50.
        const ScreenScale wide(1200, 600);
        QCOMPARE(wide.w(100), 150.0);
        QCOMPARE(wide.h(100), 50.0);
    }

    // Font sizes: the design's size up to 1440 wide, growing beyond, never below 12; a narrow
    // window never takes a larger size than a wide one.
    void textSizes_data() {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("sp14");
        QTest::addColumn<qreal>("sp9");
        QTest::addColumn<qreal>("row");     // 15 narrow, 13 wide
        QTest::addColumn<qreal>("title");   // 24 narrow, 28 wide
        QTest::addColumn<qreal>("heading"); // the settings title
        // At 480 the row text is 13, not its narrow size of 15, because the wide size caps it. The
        // title keeps its narrow 24, which is already below 28.
        QTest::newRow("480") << 480.0 << 14.0 << 12.0 << 13.0 << 24.0 << 19.2;
        QTest::newRow("800") << 800.0 << 14.0 << 12.0 << 13.0 << 28.0 << 19.2;
        QTest::newRow("1200") << 1200.0 << 14.0 << 12.0 << 13.0 << 28.0 << 19.2;
        QTest::newRow("1201") << 1201.0 << 14.0 << 12.0 << 13.0 << 28.0 << 19.2;
        QTest::newRow("1440") << 1440.0 << 14.0 << 12.0 << 13.0 << 28.0 << 19.2;
        // 1920 / 1440 is 4/3, so 14 grows to about 18.67. A size of 9 grows to exactly 12, so it
        // still equals the minimum.
        QTest::newRow("1920") << 1920.0 << 14.0 * 4 / 3 << 12.0 << 13.0 * 4 / 3 << 28.0 * 4 / 3
                              << 19.2 * 4 / 3;
    }
    void textSizes() {
        QFETCH(qreal, width);
        const ScreenScale scale(width, 900);
        // QTEST compares the value with the named column of the current row, which is why only the
        // width is fetched.
        QTEST(scale.sp(14), "sp14");
        QTEST(scale.sp(9), "sp9");
        QTEST(scale.textSize(15, 13), "row");
        QTEST(scale.textSize(24, 28), "title");
        QTEST(scale.headingFontSize(), "heading");
    }

    void resolvesLocales_data() {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("en") << "en"
                            << "en";
        QTest::newRow("fr") << "fr"
                            << "fr";
        QTest::newRow("ar") << "ar"
                            << "ar";
        QTest::newRow("zh") << "zh"
                            << "zh";
        QTest::newRow("hu") << "hu"
                            << "hu";
        // The language is the part before the separator, and both "_" and "-" are accepted.
        QTest::newRow("country ignored") << "fr_CA"
                                         << "fr";
        QTest::newRow("dash country") << "zh-TW"
                                      << "zh";
        // English is the fallback for a language that is not supported as well as for an empty
        // wish.
        QTest::newRow("unsupported") << "de"
                                     << "en";
        QTest::newRow("nothing wanted") << ""
                                        << "en";
        // The code is not folded to lower case, so "FR" is treated as unsupported.
        QTest::newRow("case matters") << "FR"
                                      << "en";
    }
    void resolvesLocales() {
        QFETCH(QString, wanted);
        QFETCH(QString, resolved);
        QCOMPARE(SupportedLocales::resolve(wanted), resolved);
    }

    void translationValuesTakeTheirWrittenForm() {
        // Removes the folder and the file in it when the test ends.
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("xx.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            R"({"or": 1, "home": "Maison", "flag": true, "ratio": 2.5, "nested": {"a": [1, "b"]}})");
        // Closing writes out the buffered text; load() below might otherwise read an empty or
        // partial file.
        file.close();

        AppLocalizations table(QStringLiteral("xx"), folder.path());
        // A table that has not been loaded answers with an empty string instead of failing.
        QCOMPARE(translate(&table, QStringLiteral("home")), QString());
        QVERIFY(table.load());
        QCOMPARE(translate(&table, QStringLiteral("or")), QStringLiteral("1"));
        QCOMPARE(translate(&table, QStringLiteral("home")), QStringLiteral("Maison"));
        QCOMPARE(translate(&table, QStringLiteral("flag")), QStringLiteral("true"));
        QCOMPARE(translate(&table, QStringLiteral("ratio")), QStringLiteral("2.5"));
        // Nested values are written out without quotes around keys or strings, so this is not
        // valid JSON text.
        QCOMPARE(translate(&table, QStringLiteral("nested")), QStringLiteral("{a: [1, b]}"));
        QCOMPARE(translate(&table, QStringLiteral("missing")), QString());
        // The member function tells a missing key apart by returning no value, while the free
        // function used above turns that into an empty string.
        QVERIFY(!table.translate(QStringLiteral("missing")).has_value());
        // The free function also accepts a null table and gives an empty string.
        QCOMPARE(translate(nullptr, QStringLiteral("home")), QString());
    }

    void everyLanguageHasEveryViewText() {
        // The keys must match the translation files letter for letter; some are capitalised, such
        // as "Languages", and others are not.
        const QStringList keys{"home",
                               "cinema",
                               "settings",
                               "welcome_title",
                               "media_meet_inte",
                               "select_media",
                               "or",
                               "paste_youtube_link",
                               "history",
                               "search",
                               "continue_watching",
                               "no_content",
                               "start_watching",
                               "infos_about",
                               "app_version",
                               "Languages",
                               "appearance",
                               "Automatic",
                               "Light",
                               "Dark",
                               "send_feedback",
                               "contact_us",
                               "said_in_your_videos",
                               "indexing_captions",
                               "with_captions",
                               "search_in_video",
                               "no_lines_found"};
        for (const QString& code : SupportedLocales::codes()) {
            // Given no folder, the table uses its default one, unlike the temporary folder in the
            // test above.
            AppLocalizations table(code);
            QVERIFY2(table.load(), qPrintable(code));
            // Trimming makes a text of blanks count as missing. The failure message gives the
            // language and the key, as in "fr: home".
            for (const QString& key : keys)
                QVERIFY2(!translate(&table, key).trimmed().isEmpty(),
                         qPrintable(code + QStringLiteral(": ") + key));
        }
    }

    void languageSearch_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        // The order matters, since the filter is expected to keep the order of the full list.
        const QStringList all{"العربية", "English", "Français", "Magyar", "中文"};
        QTest::newRow("empty") << "" << all;
        // The Arabic name has no Latin letter, so this match has to come from something other than
        // the entry's name.
        QTest::newRow("a") << "a" << QStringList{"العربية", "Français", "Magyar"};
        QTest::newRow("ma") << "ma" << QStringList{"Magyar"};
        // Upper case finds the Chinese entry, so the search ignores case, unlike the resolving of
        // locales above.
        QTest::newRow("ZH") << "ZH" << QStringList{"中文"};
        QTest::newRow("own script") << "عرب" << QStringList{"العربية"};
        QTest::newRow("nothing") << "xyz" << QStringList{};
    }
    void languageSearch() {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        QCOMPARE(names(LanguageList::filter(LanguageList::all(), query)), expected);
    }
};

// Starts a core application without a GUI, which is enough because these tests open no window.
QTEST_GUILESS_MAIN(TestShellRules)
#include "test_shell_rules.moc"
