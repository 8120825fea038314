// The caption index at the scale of 2,000 hours of captions: 750 sets of 2,000 cues (1.5 million
// lines) of generated text in English, French and Chinese, stored as an earlier version kept
// them. Measured in one run: the first indexing at the upgrade (target under 60 s, with its
// progress), the index's size beside the caption text's, searches per keystroke on a reading
// connection of their own (target: median under 20 ms, 99th percentile under 50 ms) against a
// plain LIKE '%word%' scan of the same lines, and indexing one stored set of 2,000 cues (target
// under 20 ms): new, completed after a partial poll, and wholly replaced. Timed program, run by
// hand:
//
//   bench_caption_index [sets]   (750 sets unless given; the file goes to /tmp/velo-bench)
#include "CaptionIndexTable.h"
#include "CaptionSearchText.h"
#include "PreferencesFile.h"
#include "SqliteConnection.h"
#include "SqliteTransaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int cuesPerSet = 2000;

// Word lists made of syllables, so generating a million lines takes seconds.
QStringList latinWords(const QStringList& syllables, int count, QRandomGenerator& random) {
    QStringList words;
    for (int i = 0; i < count; ++i) {
        QString word;
        const int parts = 1 + int(random.bounded(3));
        for (int p = 0; p < parts; ++p)
            word += syllables.at(int(random.bounded(qsizetype(syllables.size()))));
        words.append(word);
    }
    return words;
}

QStringList chineseWords(int count, QRandomGenerator& random) {
    QStringList words;
    for (int i = 0; i < count; ++i) {
        QString word;
        const int characters = 1 + int(random.bounded(3));
        for (int c = 0; c < characters; ++c)
            word += QChar(char16_t(0x4E00 + random.bounded(2500)));
        words.append(word);
    }
    return words;
}

struct Language {
    QString name;
    QStringList words;
    QString separator;
};

QString timeText(qint64 ms) {
    return QStringLiteral("%1:%2:%3,%4")
        .arg(ms / 3'600'000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60'000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

QString setJson(const Language& language, QRandomGenerator& random, qint64& textBytes) {
    QString json = QStringLiteral("[");
    for (int i = 0; i < cuesPerSet; ++i) {
        QStringList words;
        const int count = 5 + int(random.bounded(6));
        for (int w = 0; w < count; ++w)
            words.append(language.words.at(int(random.bounded(qsizetype(language.words.size())))));
        const QString text = words.join(language.separator);
        textBytes += text.toUtf8().size();
        if (i > 0)
            json += QLatin1Char(',');
        json += QStringLiteral(R"({"start_time":"%1","end_time":"%2","text":"%3"})")
                    .arg(timeText(i * 4800), timeText(i * 4800 + 4000), text);
    }
    return json + QLatin1Char(']');
}

qint64 fileBytes(SqliteConnection& connection) {
    connection.execute("PRAGMA wal_checkpoint(TRUNCATE)");
    auto pages = connection.prepare(QStringLiteral("PRAGMA page_count"));
    pages.step();
    auto size = connection.prepare(QStringLiteral("PRAGMA page_size"));
    size.step();
    return pages.column(0).toLongLong() * size.column(0).toLongLong();
}

double percentile(QList<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values.at(std::min(values.size() - 1, qsizetype(share * double(values.size()))));
}

// Every prefix of each query, as typed one key at a time.
QStringList keystrokes(const QStringList& queries) {
    QStringList typed;
    for (const QString& query : queries)
        for (qsizetype length = 1; length <= query.size(); ++length)
            typed.append(query.left(length));
    return typed;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int sets = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 750;
    const QString folder = QStringLiteral("/tmp/velo-bench");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/preferences.db");
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));

    QRandomGenerator random(20240917);
    const QList<Language> languages{
        {QStringLiteral("English"),
         latinWords({"ba", "ker", "tion", "light", "wa", "ter", "morn", "ing", "sto", "ry",
                     "an", "the", "ro",   "ver",   "mi", "nd",  "pla",  "ce",  "go",  "od"},
                    6000, random),
         QStringLiteral(" ")},
        {QStringLiteral("French"),
         latinWords({"é",  "lan", "ça", "rè", "ve", "mè", "re", "coû", "té", "là",
                     "ou", "ver", "tu", "re", "fê", "te", "ai", "gu",  "ë",  "pré"},
                    6000, random),
         QStringLiteral(" ")},
        {QStringLiteral("Chinese"), chineseWords(6000, random), QString()},
    };

    QElapsedTimer clock;
    clock.start();
    qint64 textBytes = 0;
    {
        SqliteConnection earlier(path);
        earlier.execute("PRAGMA journal_mode = WAL");
        earlier.execute("CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT "
                        "NULL, value TEXT NOT NULL) WITHOUT ROWID");
        SqliteTransaction transaction(earlier);
        auto insert = earlier.prepare(
            QStringLiteral("INSERT INTO preferences (key, kind, value) VALUES (?, 0, ?)"));
        for (int set = 0; set < sets; ++set) {
            const Language& language = languages.at(set % languages.size());
            const QString media = QStringLiteral("%1").arg(set, 64, 16, QLatin1Char('0'));
            insert.bind(
                {media + QLatin1Char('_') + language.name, setJson(language, random, textBytes)});
            insert.run();
        }
        transaction.commit();
        earlier.execute("PRAGMA user_version = 1");
    }
    std::printf("generated %d sets, %lld cues in %.1f s\n", sets, qint64(sets) * cuesPerSet,
                double(clock.elapsed()) / 1000);

    // The first indexing, as catching up runs it after the upgrade.
    clock.restart();
    PreferencesFile file(path, folder + QStringLiteral("/none.ini"));
    file.setMirror(CaptionIndexTable::mirror());
    const qint64 beforeIndex = fileBytes(file.connection());
    const qint64 total = CaptionIndexTable::pendingCount(file.connection());
    qint64 left = total;
    int nextReport = 10;
    while (left > 0) {
        left = CaptionIndexTable::takeInPending(file.connection(), 20000).keysLeft;
        file.tidy();
        const int percent = int(100 * (total - left) / std::max<qint64>(1, total));
        if (percent >= nextReport) {
            std::printf("  indexing %3d %% after %.1f s\n", percent,
                        double(clock.elapsed()) / 1000);
            nextReport += 10;
        }
    }
    const double indexSeconds = double(clock.elapsed()) / 1000;
    const qint64 afterIndex = fileBytes(file.connection());
    std::printf("first indexing: %.1f s for %lld cues (target under 60 s)\n", indexSeconds,
                qint64(sets) * cuesPerSet);
    std::printf("caption text: %.1f MB of UTF-8; stored caption sets (JSON): %.1f MB; index: %.1f "
                "MB\n",
                double(textBytes) / 1e6, double(beforeIndex) / 1e6,
                double(afterIndex - beforeIndex) / 1e6);

    // Searches per keystroke, on a connection of their own as the program's reading thread has.
    SqliteConnection reader(path);
    QStringList queries;
    for (const Language& language : languages)
        for (int i = 0; i < 12; ++i)
            queries.append(
                language.words.at(int(random.bounded(qsizetype(language.words.size())))));
    queries.append(QStringLiteral("ELAN"));
    queries.append(QStringLiteral("water morning"));
    const QStringList typed = keystrokes(queries);
    QList<double> indexTimes;
    QList<double> likeTimes;
    qint64 found = 0;
    for (const QString& keys : typed) {
        QElapsedTimer one;
        one.start();
        found += CaptionIndexTable::search(reader, CaptionSearchText::matchQuery(keys), 50).size();
        indexTimes.append(double(one.nsecsElapsed()) / 1e6);
    }
    auto like = reader.prepare(
        QStringLiteral("SELECT c1 FROM caption_lines_content WHERE c1 LIKE ? LIMIT 50"));
    for (const QString& keys : typed) {
        QElapsedTimer one;
        one.start();
        like.bind({QStringLiteral("%") + keys + QStringLiteral("%")});
        while (like.step()) {
        }
        likeTimes.append(double(one.nsecsElapsed()) / 1e6);
    }
    std::printf("search per keystroke, %lld keystrokes, %lld lines found:\n", typed.size(), found);
    std::printf("  index:          median %.2f ms, p99 %.2f ms, max %.2f ms (targets 20 and 50)\n",
                percentile(indexTimes, 0.5), percentile(indexTimes, 0.99),
                percentile(indexTimes, 1.0));
    std::printf("  LIKE '%%word%%':  median %.2f ms, p99 %.2f ms, max %.2f ms\n",
                percentile(likeTimes, 0.5), percentile(likeTimes, 0.99),
                percentile(likeTimes, 1.0));

    // Storing one set with its index lines, in one transaction, three ways: a language stored for
    // the first time; the complete set after a poll stored 90 % of it (the cues made so far come
    // back unchanged); and a set replaced by one of wholly different text.
    // The merging each store leaves behind it runs after it, as the program's upkeep does; it is
    // timed apart.
    QList<double> tidyTimes;
    const auto median = [&](const auto& before, const auto& timed) {
        QList<double> times;
        for (int round = 0; round < 21; ++round) {
            const Language& language = languages.at(round % languages.size());
            const QString media = QStringLiteral("%1").arg(round % sets, 64, 16, QLatin1Char('0'));
            qint64 ignored = 0;
            const QString json = setJson(language, random, ignored);
            before(media, language, json);
            QElapsedTimer one;
            one.start();
            timed(media, language, json);
            times.append(double(one.nsecsElapsed()) / 1e6);
            one.restart();
            file.tidy();
            tidyTimes.append(double(one.nsecsElapsed()) / 1e6);
        }
        return std::pair{percentile(times, 0.5), percentile(times, 1.0)};
    };
    const auto nothing = [](const QString&, const Language&, const QString&) {};
    int fresh = 0;
    const auto [newMedian, newMax] =
        median(nothing, [&](const QString& media, const Language& language, const QString& json) {
            file.put(media + QStringLiteral("_New ") + language.name + QString::number(++fresh),
                     json);
        });
    const auto [grownMedian, grownMax] = median(
        [&](const QString& media, const Language& language, const QString& json) {
            QJsonArray partial = QJsonDocument::fromJson(json.toUtf8()).array();
            while (partial.size() > cuesPerSet * 9 / 10)
                partial.removeLast();
            file.put(media + QLatin1Char('_') + language.name,
                     QString::fromUtf8(QJsonDocument(partial).toJson(QJsonDocument::Compact)));
        },
        [&](const QString& media, const Language& language, const QString& json) {
            file.put(media + QLatin1Char('_') + language.name, json);
        });
    const auto [replacedMedian, replacedMax] =
        median(nothing, [&](const QString& media, const Language& language, const QString& json) {
            file.put(media + QLatin1Char('_') + language.name, json);
        });
    std::printf("storing a set of %d cues with its index lines (target under 20 ms):\n"
                "  a new set:                  median %.1f ms, max %.1f ms\n"
                "  completing a 90 %% set:      median %.1f ms, max %.1f ms\n"
                "  replaced by different text: median %.1f ms, max %.1f ms\n",
                cuesPerSet, newMedian, newMax, grownMedian, grownMax, replacedMedian, replacedMax);
    std::printf("  merging behind each store (upkeep): median %.1f ms, p90 %.1f ms, max %.1f ms\n",
                percentile(tidyTimes, 0.5), percentile(tidyTimes, 0.9), percentile(tidyTimes, 1.0));
    return 0;
}
