/*
 * Keeps a media's captions twice, as JSON text in the preferences and as an SRT file, and reads
 * back only the preferences copy. storeCaptions writes the preferences first, then waits for the
 * folder and hands the file write to Background::run. Since stores of one file can overlap there,
 * each takes a number from the shared SrtStoreOrder at its start, and its write goes ahead only if
 * that number is still the newest.
 */
#include "CaptionStorage.h"

#include "AppError.h"
#include "Background.h"
#include "CaptionListJson.h"
#include "DirectoryHelper.h"
#include "Log.h"
#include "PreferencesStore.h"
#include "SrtFormat.h"

#include <QDir>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <qcoro/qcorofuture.h>

namespace {

void writeWholeFile(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") +
                       file.errorString());
    // The result needs no check here: QSaveFile remembers a failed write, and commit then returns
    // false and leaves the earlier file as it was.
    file.write(content);
    if (!file.commit())
        throw AppError(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") +
                       file.errorString());
}

// The order of the stores of each SRT file: a write that would land after a later store's is
// dropped, so the file always ends with the latest set of cues.
struct SrtStoreOrder {
    QMutex mutex;
    // The latest store's number by file name. The name is made from title and language, so medias
    // that share both share one count, as they share the file.
    QHash<QString, quint64> newest;
};

SrtStoreOrder& srtStoreOrder() {
    static SrtStoreOrder order;
    return order;
}

} // namespace

namespace CaptionStorage {

QString key(const QString& hash, const QString& languageNameEn) {
    return hash + QLatin1Char('_') + languageNameEn;
}

std::optional<QList<GeneratedCaption>> getStoredCaptions(const QString& hash,
                                                         const QString& languageNameEn) {
    const QString storageKey = key(hash, languageNameEn);
    const std::optional<QString> stored = PreferencesStore::instance().getString(storageKey);
    if (!stored) {
        Log::line(QStringLiteral("No captions found for key: ") + storageKey);
        return std::nullopt;
    }
    Log::line(QStringLiteral("Stored captions found for key: ") + storageKey);
    return CaptionListJson::fromStoredText(*stored, storageKey);
}

QCoro::Task<void> storeCaptions(QList<GeneratedCaption> cues, QString hash, QString title,
                                QString languageNameEn) {
    const QString storageKey = key(hash, languageNameEn);
    const QString fileName = SrtFormat::fileName(title, languageNameEn);
    quint64 generation = 0;
    {
        // Taken before the first co_await, so the numbers follow the order in which the stores
        // began, whatever order their waits end in.
        const QMutexLocker locker(&srtStoreOrder().mutex);
        generation = ++srtStoreOrder().newest[fileName];
    }
    try {
        const QString text = CaptionListJson::storedText(cues);
        Log::line(QStringLiteral("Storing captions in preferences with key: ") + storageKey);
        PreferencesStore::instance().setString(storageKey, text);
    } catch (...) {
        Log::line(QStringLiteral("Error saving captions to preferences: ") +
                  describeCurrentError());
    }
    try {
        auto gettingFolder = DirectoryHelper::getCaptionsDirectory();
        const QString folder = co_await gettingFolder;
        const QString path = QDir::toNativeSeparators(folder + QLatin1Char('/') + fileName);
        const QByteArray content = SrtFormat::write(cues).toUtf8();
        auto writing = Background::run([path, content, fileName, generation] {
            SrtStoreOrder& order = srtStoreOrder();
            // The lock spans the check and the write, so no newer store can take a number between
            // them. If stores 1 and 2 overlap and 2 writes first, 1 finds 2 as the newest and
            // returns false; if 1 writes first, 2 replaces its file.
            const QMutexLocker locker(&order.mutex);
            if (order.newest.value(fileName) != generation)
                return false;
            writeWholeFile(path, content);
            return true;
        });
        if (co_await writing)
            Log::line(QStringLiteral("SRT captions stored at: ") + path);
    } catch (...) {
        Log::line(QStringLiteral("Error saving captions to files: ") + describeCurrentError());
    }
}

} // namespace CaptionStorage
