#include "SubtitleFileIndex.h"

#include "AppError.h"
#include "Background.h"
#include "CaptionIndexTable.h"
#include "EntrySubtitleFiles.h"
#include "Log.h"
#include "PreferencesFile.h"
#include "PreferencesStore.h"
#include "SqliteTransaction.h"
#include "SubtitleFileReader.h"
#include "VideoHistoryDatabaseHelper.h"

#include <QLocale>
#include <QSet>
#include <memory>
#include <qcoro/qcorofuture.h>

namespace {

// "French" for "fr" or "fr-CA"; "" for no tag.
QString languageNameEn(const QString& tag) {
    const QLocale::Language language = QLocale::codeToLanguage(tag.section(QLatin1Char('-'), 0, 0));
    return tag.isEmpty() || language == QLocale::AnyLanguage ? QString()
                                                             : QLocale::languageToString(language);
}

struct ReadFile {
    QString path;
    QString mediaPath;
    QString languageNameEn;
    QList<CaptionCue> cues;
};

struct Difference {
    QList<ReadFile> added;
    QStringList gone;
};

// The entries' files against those indexed: the new ones read, the missing ones named.
Difference compare(const QStringList& mediaPaths, const QStringList& indexed) {
    Difference difference;
    QSet<QString> present;
    const QSet<QString> known(indexed.cbegin(), indexed.cend());
    for (const EntrySubtitleFiles::EntryFile& kept : EntrySubtitleFiles::listAll(mediaPaths)) {
        present.insert(kept.file.path);
        if (known.contains(kept.file.path))
            continue;
        const SubtitleFileContent content = SubtitleFileReader::readFile(kept.file.path);
        if (!content.ok()) {
            Log::line(QStringLiteral("Subtitle file not indexed: ") + kept.file.path +
                      QStringLiteral(": ") + content.error);
            continue;
        }
        difference.added.append(ReadFile{kept.file.path, kept.mediaPath,
                                         languageNameEn(kept.file.languageTag), content.cues});
    }
    for (const QString& path : indexed)
        if (!present.contains(path))
            difference.gone.append(path);
    return difference;
}

} // namespace

SubtitleFileIndex& SubtitleFileIndex::instance() {
    static SubtitleFileIndex* const index = new SubtitleFileIndex;
    return *index;
}

void SubtitleFileIndex::sync() {
    if (_running) {
        _again = true;
        return;
    }
    run();
}

QCoro::Task<void> SubtitleFileIndex::run() {
    _running = true;
    do {
        _again = false;
        bool changedNow = false;
        try {
            changedNow = co_await syncOnce();
        } catch (...) {
            Log::line(QStringLiteral("Could not index the subtitle files: ") +
                      describeCurrentError());
        }
        if (changedNow)
            emit changed();
    } while (_again);
    _running = false;
}

QCoro::Task<bool> SubtitleFileIndex::syncOnce() {
    PreferencesStore& store = PreferencesStore::instance();
    if (!store.isReady())
        co_return false;
    // Futures are awaited by name, never as temporaries of the co_await expression.
    QList<HistoryRecord> entries =
        co_await VideoHistoryDatabaseHelper::instance().getVideoHistory();
    auto indexed = std::make_shared<QStringList>();
    auto listing = store.onFile([indexed](PreferencesFile& file) {
        *indexed = CaptionIndexTable::indexedSubtitleFiles(file.connection());
    });
    co_await listing;
    // The rows are read, and let go, on the pool thread: a large library would stall the window.
    auto comparing = Background::run([entries = std::move(entries), indexed = *indexed] {
        QStringList mediaPaths;
        for (const HistoryRecord& entry : entries)
            mediaPaths.append(entry.path());
        return compare(mediaPaths, indexed);
    });
    const Difference difference = co_await comparing;
    if (difference.added.isEmpty() && difference.gone.isEmpty())
        co_return false;
    auto writing = store.onFile([difference](PreferencesFile& file) {
        SqliteConnection& connection = file.connection();
        SqliteTransaction transaction(connection);
        for (const QString& path : difference.gone)
            CaptionIndexTable::remove(connection, CaptionIndexTable::subtitleFileKey(path));
        for (const ReadFile& added : difference.added)
            CaptionIndexTable::putSubtitleFile(connection, added.path, added.mediaPath,
                                               added.languageNameEn, added.cues);
        transaction.commit();
    });
    co_await writing;
    Log::line(QStringLiteral("Subtitle files indexed: %1 in, %2 out")
                  .arg(difference.added.size())
                  .arg(difference.gone.size()));
    co_return true;
}
