/*
 * Checks how caption cues travel from a service reply to two stored copies, a JSON string in the
 * preferences and an SRT file in the Captions folder, and back again. Tests await storeCaptions(),
 * then compare the preferences, the file and the log with exact text. getStoredCaptions() answers
 * from the preferences copy, so it still works when the file could not be written. Qt Test runs
 * init() and cleanup() around each data row, which gives every row its own TempHome.
 */
#include "CaptionListJson.h"
#include "CaptionStorage.h"
#include "PreferencesStore.h"
#include "SrtFormat.h"
#include "support/StdoutCapture.h"
#include "support/TaskRunner.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

const QString hash = QStringLiteral("4f1c0d2e9b7a");

// The second cue has a line break and non-ASCII letters and the third has no text, so escaping,
// encoding and empty text are exercised wherever this list is used.
QList<GeneratedCaption> threeCues() {
    return {{QStringLiteral("00:00:00,000"), QStringLiteral("00:00:01,500"), QStringLiteral("Hi")},
            {QStringLiteral("00:00:01,500"), QStringLiteral("00:00:03,000"),
             QStringLiteral("Két sor\nés még")},
            {QStringLiteral("00:00:03,000"), QStringLiteral("00:00:04,000"), QString()}};
}

// The marker keeps a file that cannot be opened apart from an empty one.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Keeps a folder from taking new files while it lives: by its mode, and for root (whom modes do
// not stop) by the immutable attribute.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : _path(path) {
        // Read and execute stay on so the folder can still be listed and entered; without the
        // write bit no file can be created in it.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // The probe tells whether the mode was enough. execute() returns the exit code, or a
        // negative value if the program cannot start, so 0 alone means the attribute was set.
        if (!holds())
            _immutable = QProcess::execute("chattr", {"+i", path}) == 0;
    }
    ~ReadOnlyFolder() {
        // The attribute has to go first, because an immutable folder refuses the change of mode
        // below.
        if (_immutable)
            QProcess::execute("chattr", {"-i", _path});
        QFile::setPermissions(_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Finds out by creating a file, which tests mode and attribute alike, and removes the file
    // again if that worked.
    bool holds() const {
        QFile probe(_path + QStringLiteral("/probe"));
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.remove();
        return false;
    }

private:
    QString _path;
    bool _immutable = false;
};

} // namespace

class TestCaptionStorage : public QObject {
    Q_OBJECT

    std::unique_ptr<TempHome> _home;

    QString captionsFolder() const { return _home->appFolder() + QStringLiteral("/Captions"); }

private slots:
    void init() { _home = std::make_unique<TempHome>(); }
    void cleanup() { _home.reset(); }

    void srtIsNumberedWithLineFeedsOnly_data() {
        QTest::addColumn<QList<GeneratedCaption>>("cues");
        QTest::addColumn<QByteArray>("srt");
        QTest::newRow("none") << QList<GeneratedCaption>{} << QByteArray();
        // In the third cue the time line ends in a line feed, the empty text line adds its own and
        // the blank separator line adds another, hence three in a row.
        QTest::newRow("three") << threeCues()
                               << QByteArray("1\n00:00:00,000 --> 00:00:01,500\nHi\n\n"
                                             "2\n00:00:01,500 --> 00:00:03,000\nK\xc3\xa9t sor\n"
                                             "\xc3\xa9s m\xc3\xa9g\n\n"
                                             "3\n00:00:03,000 --> 00:00:04,000\n\n\n");
    }
    void srtIsNumberedWithLineFeedsOnly() {
        QFETCH(QList<GeneratedCaption>, cues);
        QFETCH(QByteArray, srt);
        QCOMPARE(SrtFormat::write(cues).toUtf8(), srt);
    }

    void parsedCuesKeepDocumentOrder() {
        // Key "9" stands before "1", so a container that sorts its keys would swap the two cues.
        const OrderedJson captions = OrderedJson::parse(R"({
            "9": {"start_time": "00:00:05,000", "end_time": "00:00:06,000", "text": "first"},
            "1": {"start_time": "00:00:01,000", "end_time": "00:00:02,000", "text": ""}})");
        const QList<GeneratedCaption> cues = CaptionListJson::fromReplyObject(captions);
        QCOMPARE(cues.size(), 2);
        QCOMPARE(cues[0].text, QStringLiteral("first"));
        QCOMPARE(cues[1].startTime, QStringLiteral("00:00:01,000"));
    }

    void malformedCaptionsFail_data() {
        QTest::addColumn<QString>("captions");
        QTest::newRow("missing text") << R"({"a": {"start_time": "x", "end_time": "y"}})";
        QTest::newRow("number time") << R"({"a": {"start_time": 1, "end_time": "y", "text": "t"}})";
        // The element is a complete cue; it is the array around it that must be refused.
        QTest::newRow("not an object") << R"([{"start_time": "x", "end_time": "y", "text": ""}])";
    }
    void malformedCaptionsFail() {
        QFETCH(QString, captions);
        QVERIFY_THROWS_EXCEPTION(std::exception, CaptionListJson::fromReplyObject(
                                                     OrderedJson::parse(captions.toStdString())));
    }

    void storedCaptionsComeBackAsTheyWent_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << "My clip"
                               << "English"
                               << "My clip_English.srt";
        QTest::newRow("language with a space") << "Trip"
                                               << "Brazilian Portuguese"
                                               << "Trip_Brazilian Portuguese.srt";
        // Replacement counts UTF-16 units: two letters and a surrogate pair give four underscores,
        // and the one joining title and language makes five.
        QTest::newRow("non-ASCII title") << QStringLiteral("éà\U0001F600") << "French"
                                         << "_____French.srt";
        // Slashes become underscores while dots stay, so the name remains a single path component
        // inside Captions.
        QTest::newRow("separators in the language") << "Clip"
                                                    << "../../evil"
                                                    << "Clip_.._.._evil.srt";
    }
    void storedCaptionsComeBackAsTheyWent() {
        QFETCH(QString, title);
        QFETCH(QString, language);
        QFETCH(QString, fileName);
        StdoutCapture log;
        awaitTask(CaptionStorage::storeCaptions(threeCues(), hash, title, language));

        // Unlike the file name, the key takes the language as given: the last row is stored under
        // 4f1c0d2e9b7a_../../evil.
        const QString key = hash + QLatin1Char('_') + language;
        // In a raw string \n is a backslash and an n, so this expects the JSON escape, not a real
        // line break. The exact text also fixes the member order and the lack of spaces.
        QCOMPARE(PreferencesStore::instance().getString(key).value_or(QString()),
                 QStringLiteral(R"([{"start_time":"00:00:00,000","end_time":"00:00:01,500",)"
                                R"("text":"Hi"},{"start_time":"00:00:01,500","end_time":)"
                                R"("00:00:03,000","text":"Két sor\nés még"},{"start_time":)"
                                R"("00:00:03,000","end_time":"00:00:04,000","text":""}])"));
        const QString path = captionsFolder() + QLatin1Char('/') + fileName;
        QCOMPARE(readAll(path), SrtFormat::write(threeCues()).toUtf8());
        // Listing the whole folder also catches a stray second file next to the expected one.
        QCOMPARE(QDir(captionsFolder()).entryList(QDir::Files), QStringList{fileName});
        QVERIFY(log.lines().contains(QStringLiteral("SRT captions stored at: ") + path));
        QVERIFY(log.lines().contains(QStringLiteral("Storing captions in preferences with key: ") +
                                     key));

        QCOMPARE(CaptionStorage::getStoredCaptions(hash, language).value(), threeCues());
        QVERIFY(log.lines().contains(QStringLiteral("Stored captions found for key: ") + key));
    }

    void laterStoreReplacesBothCopies() {
        awaitTask(CaptionStorage::storeCaptions(threeCues(), hash, "Clip", "English"));
        // Shorter than the first set, so remains of the older file would show in the comparison
        // below.
        const QList<GeneratedCaption> one = threeCues().mid(0, 1);
        awaitTask(CaptionStorage::storeCaptions(one, hash, "Clip", "English"));
        QCOMPARE(CaptionStorage::getStoredCaptions(hash, "English").value(), one);
        QCOMPARE(readAll(captionsFolder() + "/Clip_English.srt"), SrtFormat::write(one).toUtf8());
    }

    void storesCloseTogetherLeaveTheLaterFile() {
        // The earlier set is large, so its write takes longer than the later one's.
        QList<GeneratedCaption> many;
        for (int index = 0; index < 200000; ++index)
            many.append(threeCues().value(index % 3));
        const QList<GeneratedCaption> one = threeCues().mid(0, 1);
        // Both calls are made before either task is awaited. The order of the calls, not which
        // write takes longer, must decide what is left in the file and the preferences.
        auto earlier = CaptionStorage::storeCaptions(many, hash, "Clip", "English");
        auto later = CaptionStorage::storeCaptions(one, hash, "Clip", "English");
        awaitTask(std::move(earlier));
        awaitTask(std::move(later));
        QCOMPARE(readAll(captionsFolder() + "/Clip_English.srt"), SrtFormat::write(one).toUtf8());
        QCOMPARE(CaptionStorage::getStoredCaptions(hash, "English").value(), one);
    }

    void nothingStoredIsNotFound() {
        StdoutCapture log;
        QVERIFY(!CaptionStorage::getStoredCaptions(hash, "German"));
        QCOMPARE(log.lines(), QStringList{"No captions found for key: " + hash + "_German"});
    }

    void storedTextThatIsNotCuesFails_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("not JSON") << "[{oops";
        // The stored form is an array, so an object is refused here although a reply comes as one.
        QTest::newRow("an object") << R"({"start_time": "x"})";
        QTest::newRow("a cue without text") << R"([{"start_time": "x", "end_time": "y"}])";
    }
    void storedTextThatIsNotCuesFails() {
        QFETCH(QString, stored);
        PreferencesStore::instance().setString(hash + "_English", stored);
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 CaptionStorage::getStoredCaptions(hash, "English"));
    }

    void readOnlyCaptionsFolderStillKeepsThePreferencesCopy() {
        QVERIFY(QDir().mkpath(captionsFolder()));
        // Being a local, this is destroyed when the test returns, before cleanup() drops _home, so
        // the folder is writable again by then.
        ReadOnlyFolder readOnly(captionsFolder());
        if (!readOnly.holds())
            QSKIP("The Captions folder cannot be made read-only here");
        StdoutCapture log;
        awaitTask(CaptionStorage::storeCaptions(threeCues(), hash, "Clip", "English"));
        QCOMPARE(CaptionStorage::getStoredCaptions(hash, "English").value(), threeCues());
        // The pattern ends in .+ so that some reason must follow the prefix.
        QVERIFY(!log.lines()
                     .filter(QRegularExpression("^Error saving captions to files: .+"))
                     .isEmpty());
        QVERIFY(QDir(captionsFolder()).entryList(QDir::Files).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCaptionStorage)
#include "test_caption_storage.moc"
