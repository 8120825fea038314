/*
 * Joins the caption index to its two connections: writes go through the preferences store's file,
 * searches through a connection of their own on the reading thread. start installs the mirror and
 * then runs catchUp, which hands the store one batch after another and publishes progress after
 * each. search and languagesByMedia gather what they need from the store on the calling thread and
 * send a closure to the reading thread, where the shared reader opens or reuses its connection.
 */
#include "CaptionIndex.h"

#include "AppError.h"
#include "CaptionSearchText.h"
#include "DatabaseThread.h"
#include "Log.h"
#include "PreferencesFile.h"
#include "PreferencesStore.h"
#include "SqliteConnection.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <qcoro/qcorofuture.h>

// The reading connection; touched only on the reading thread.
struct CaptionIndexReader {
    std::unique_ptr<SqliteConnection> connection;
    QString path;

    SqliteConnection& at(const QString& wanted) {
        // Reopens when the store's path has changed. The path is set last: if opening throws, the
        // connection is still null and the next call tries again.
        if (!connection || path != wanted) {
            connection.reset();
            connection = std::make_unique<SqliteConnection>(wanted);
            path = wanted;
        }
        return *connection;
    }
};

namespace {

// About this many lines per catching-up transaction.
constexpr qint64 catchUpBatch = 20000;

} // namespace

CaptionIndex& CaptionIndex::instance() {
    // Lives until the process ends; the reading thread is stopped with the application object.
    static CaptionIndex* index = [] {
        auto* created = new CaptionIndex;
        // The instance is not deleted, so its destructor cannot stop the thread; this routine runs
        // when the application object is destroyed.
        qAddPostRoutine([] { instance()._readThread->stop(); });
        return created;
    }();
    return *index;
}

CaptionIndex* CaptionIndex::create(QQmlEngine*, QJSEngine*) {
    // Otherwise the QML engine would take ownership and delete the process-wide instance with
    // itself.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

CaptionIndex::CaptionIndex()
    : _readThread(std::make_unique<DatabaseThread>()),
      _reader(std::make_shared<CaptionIndexReader>()) {}

// Defined here because the unique_ptr needs the complete DatabaseThread, which the header only
// declares.
CaptionIndex::~CaptionIndex() = default;

void CaptionIndex::start() {
    // Before catchUp, so that sets written while it runs are indexed by the mirror.
    PreferencesStore::instance().setMirror(CaptionIndexTable::mirror());
    catchUp();
}

void CaptionIndex::setProgress(bool indexing, double progress) {
    if (indexing == _indexing && progress == _progress)
        return;
    _indexing = indexing;
    _progress = progress;
    emit indexingChanged();
}

QCoro::Task<void> CaptionIndex::catchUp() {
    // The instance lives as long as the process, so it may be touched after each wait.
    PreferencesStore& store = PreferencesStore::instance();
    // Shared with the closures given to the store; it is read here after each wait, when the
    // closure has finished with it.
    auto left = std::make_shared<CaptionIndexTable::CatchUp>();
    try {
        auto counting = store.onFile([left](PreferencesFile& file) {
            left->keysLeft = CaptionIndexTable::pendingCount(file.connection());
        });
        co_await counting;
        const qint64 total = left->keysLeft;
        if (total == 0)
            co_return;
        Log::line(QStringLiteral("Indexing the captions of %1 stored entries").arg(total));
        setProgress(true, 0.0);
        while (left->keysLeft > 0) {
            auto batch = store.onFile([left](PreferencesFile& file) {
                *left = CaptionIndexTable::takeInPending(file.connection(), catchUpBatch);
            });
            co_await batch;
            // The total stays as first counted. With 200 at the start, 50 left gives 0.75; if more
            // keys came to wait than at the start, min holds the result at 0.
            setProgress(true, double(total - std::min(total, left->keysLeft)) / double(total));
        }
        Log::line(QStringLiteral("The stored captions are indexed"));
    } catch (...) {
        Log::line(QStringLiteral("Could not index the stored captions: ") + describeCurrentError());
    }
    // Reached after success and failure alike, so a failed run does not leave the indexing state
    // up.
    setProgress(false, 0.0);
}

QFuture<QList<CaptionHit>> CaptionIndex::search(const QString& typed, int limit,
                                                const QStringList& medias) {
    const PreferencesStore& store = PreferencesStore::instance();
    // Path, readiness and query are taken here, on the calling thread, so the closure does not
    // touch the store. Its copy of the reader pointer keeps the reader alive until it has run.
    return _readThread->run([reader = _reader, path = store.filePath(), ready = store.isReady(),
                             match = CaptionSearchText::matchQuery(typed), limit, medias] {
        if (!ready)
            throw AppError(QStringLiteral("The preferences store is not open"));
        return CaptionIndexTable::search(reader->at(path), match, limit, medias);
    });
}

QFuture<QHash<QString, QStringList>> CaptionIndex::languagesByMedia() {
    const PreferencesStore& store = PreferencesStore::instance();
    return _readThread->run([reader = _reader, path = store.filePath(), ready = store.isReady()] {
        if (!ready)
            throw AppError(QStringLiteral("The preferences store is not open"));
        return CaptionIndexTable::languagesByMedia(reader->at(path));
    });
}
