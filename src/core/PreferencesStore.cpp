/*
 * Answers reads from a hash in memory and passes changes to a writing thread, which alone touches
 * the open file. Opening waits for that thread to load every entry; after that, setters update the
 * hash and queue the file's change without waiting. Queued work shares ownership of the writer
 * state, and its order is what makes written() and flush() cover the writes issued before them.
 * Mirror upkeep is queued behind each change.
 */
#include "PreferencesStore.h"

#include "AppError.h"
#include "AppFolders.h"
#include "DatabaseThread.h"
#include "Log.h"
#include "PreferencesFile.h"
#include "SqliteError.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlEngine>

// What the writing thread owns; touched only there.
struct PreferencesWriter {
    // Null before the first opening and after a failed construction of the file; work that needs
    // the file checks for this.
    std::unique_ptr<PreferencesFile> file;
    // Held here as well as in the file, so that a file opened later gets the same mirror.
    std::shared_ptr<PreferencesMirror> mirror;
    // Stays true after one failed write, even if later ones succeed, until a file is opened again.
    bool failed = false;

    // The callers drop the future of a write, so an exception must be caught here: it is logged
    // and kept in `failed`, where written() finds it.
    template <typename Change> void apply(Change change) {
        try {
            if (!file)
                throw AppError(QStringLiteral("The preferences store is not open"));
            change(*file);
        } catch (...) {
            failed = true;
            Log::line(QStringLiteral("Could not write the preferences store: ") +
                      describeCurrentError());
        }
    }

    // Upkeep never fails a write: what it would have done is done by the next one.
    void tidy() {
        if (!file)
            return;
        try {
            file->tidy();
        } catch (...) {
            Log::line(QStringLiteral("Could not tidy the preferences store: ") +
                      describeCurrentError());
        }
    }
};

namespace {

struct Opened {
    QHash<QString, QVariant> values;
    // Where a damaged file was moved, or empty.
    QString movedAside;
};

QHash<QString, QVariant> openFile(PreferencesWriter& writer, const QString& path,
                                  const QString& legacyPath) {
    // Closes the old file before the new one is opened; assigning alone would construct the second
    // while the first is still open. It also leaves `file` null if the constructor throws.
    writer.file.reset();
    writer.file = std::make_unique<PreferencesFile>(path, legacyPath);
    writer.file->setMirror(writer.mirror);
    writer.failed = false;
    return writer.file->readAll();
}

// A damaged file is kept for the user under another name, and the program starts afresh.
Opened openOrSetAside(PreferencesWriter& writer, const QString& path, const QString& legacyPath) {
    try {
        return {openFile(writer, path, legacyPath), QString()};
    } catch (const SqliteError& error) {
        // Other errors, such as a locked or unwritable file, say nothing about the content, so the
        // file stays where it is.
        if (!PreferencesFile::isDamage(error.code()))
            throw;
        // Damage may show only in readAll, when the file is already open, so it is closed before
        // being renamed.
        writer.file.reset();
        const QString aside = PreferencesFile::moveAside(path);
        Log::line(QStringLiteral("The preferences store at ") + path +
                  QStringLiteral(" is damaged (") + QString::fromUtf8(error.what()) +
                  QStringLiteral("); it was moved to ") + aside);
        // This second attempt is outside the try block, so damage found again is passed on instead
        // of moving files in a loop.
        return {openFile(writer, path, legacyPath), aside};
    }
}

QString folderMessage(const QString& folder) {
    return QStringLiteral("Velo cannot open or write its settings folder:\n\n") +
           QDir::toNativeSeparators(folder) +
           QStringLiteral("\n\nMake sure this folder exists and that you may write to it, then "
                          "start Velo again.");
}

} // namespace

PreferencesStore& PreferencesStore::instance() {
    // Lives until the process ends; pending writes are finished with the application object.
    static PreferencesStore* store = [] {
        auto* created = new PreferencesStore;
        // Runs while the application object is being destroyed, because the store itself is never
        // deleted.
        qAddPostRoutine([] { instance().shutDown(); });
        return created;
    }();
    return *store;
}

PreferencesStore* PreferencesStore::create(QQmlEngine*, QJSEngine*) {
    // Without this the QML engine would take ownership of the singleton and delete it along with
    // itself, while C++ code still uses it.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

PreferencesStore::PreferencesStore()
    : _thread(std::make_unique<DatabaseThread>()), _writer(std::make_shared<PreferencesWriter>()) {
    // Opening waits for the file to be read, so the first call of instance() blocks, and the
    // values are there when it returns.
    open();
}

PreferencesStore::~PreferencesStore() = default;

void PreferencesStore::shutDown() {
    // Waits for the queued writes before the thread is stopped.
    flush();
    _thread->stop();
}

void PreferencesStore::open() {
    const QString folder = AppFolders::configFolder();
    const QDir directory(folder);
    _filePath = directory.filePath(QStringLiteral("preferences.db"));
    const QString legacyPath = directory.filePath(QStringLiteral("preferences.ini"));
    _values.clear();
    _startNotice.clear();
    // Set in advance as the message for any failure below; success clears it and a newer file
    // version replaces it.
    _failureMessage = folderMessage(folder);
    bool ready = false;
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        // The task captures the writer and the paths, not `this`, so it never touches the store's
        // own members from the other thread.
        auto opening = _thread->run([writer = _writer, path = _filePath, legacyPath] {
            return openOrSetAside(*writer, path, legacyPath);
        });
        try {
            // Blocks until the file is read and rethrows here what the opening threw on its
            // thread.
            const Opened opened = opening.result();
            _values = opened.values;
            _failureMessage.clear();
            if (!opened.movedAside.isEmpty())
                _startNotice = QStringLiteral("Velo's settings file was damaged. It was kept as ") +
                               QDir::toNativeSeparators(opened.movedAside) +
                               QStringLiteral(" and Velo started with default settings.");
            ready = true;
        } catch (const PreferencesFile::NewerVersion& newer) {
            Log::line(QStringLiteral("Could not open the preferences store at ") + _filePath +
                      QStringLiteral(": ") + describeCurrentError());
            _failureMessage =
                QStringLiteral("Velo's settings file was written by a newer version of Velo "
                               "(settings format %1; this version reads format %2 or older):\n\n")
                    .arg(newer.version())
                    .arg(PreferencesFile::schemaVersion) +
                QDir::toNativeSeparators(_filePath) +
                QStringLiteral("\n\nStart the newer Velo, or move this file away to start with "
                               "default settings.");
        } catch (...) {
            Log::line(QStringLiteral("Could not open the preferences store at ") + _filePath +
                      QStringLiteral(": ") + describeCurrentError());
        }
    }
    // Comes last, so listeners of readyChanged find the values and messages already updated.
    // Reopening successfully while ready emits nothing.
    if (ready != _ready) {
        _ready = ready;
        emit readyChanged();
    }
}

void PreferencesStore::reopen() {
    flush();
    // Closes the file on the thread that owns it. open() would not do so if the new folder cannot
    // be created, as it then never reaches openFile.
    _thread->run([writer = _writer] { writer->file.reset(); }).waitForFinished();
    open();
}

QString PreferencesStore::filePath() const {
    return _filePath;
}

void PreferencesStore::setMirror(std::shared_ptr<PreferencesMirror> mirror) {
    _thread->run([writer = _writer, mirror = std::move(mirror)] {
        writer->mirror = mirror;
        if (writer->file)
            writer->file->setMirror(mirror);
        // Runs upkeep at once, without waiting for the next write. Writes queued before this call
        // still run without the new mirror.
        writer->tidy();
    });
}

// An exception from `work` goes into the returned future only and does not mark the store's writes
// as failed.
QFuture<void> PreferencesStore::onFile(std::function<void(PreferencesFile&)> work) {
    QFuture<void> done = _thread->run([writer = _writer, work = std::move(work)] {
        if (!writer->file)
            throw AppError(QStringLiteral("The preferences store is not open"));
        work(*writer->file);
    });
    // Upkeep is a separate task, so the returned future does not wait for it.
    tidyLater();
    return done;
}

void PreferencesStore::tidyLater() {
    _thread->run([writer = _writer] { writer->tidy(); });
}

void PreferencesStore::write(const QString& key, const QVariant& value) {
    // Before the store is ready the value is dropped from memory too, so reads never show a
    // setting that had no file to go to.
    if (!_ready)
        return;
    // Memory keeps the new value even if the file write fails later; only written() and the log
    // tell of that.
    _values.insert(key, value);
    _thread->run([writer = _writer, key, value] {
        writer->apply([&](PreferencesFile& file) { file.put(key, value); });
    });
    tidyLater();
}

std::optional<QString> PreferencesStore::getString(const QString& key) const {
    const auto found = _values.constFind(key);
    if (found == _values.constEnd())
        return std::nullopt;
    // For a stored list, QVariant gives the item of a one-item list and an empty text for other
    // lengths, so ["a", "b"] yields "" and not nullopt.
    return found->toString();
}

void PreferencesStore::setString(const QString& key, const QString& value) {
    write(key, value);
}

std::optional<QStringList> PreferencesStore::getStringList(const QString& key) const {
    const auto found = _values.constFind(key);
    if (found == _values.constEnd())
        return std::nullopt;
    // A text read as a list is a list of that one text, as the INI files of earlier versions
    // stored one-item lists.
    if (found->typeId() == QMetaType::QString)
        return QStringList{found->toString()};
    return found->toStringList();
}

void PreferencesStore::setStringList(const QString& key, const QStringList& value) {
    write(key, value);
}

bool PreferencesStore::contains(const QString& key) const {
    return _values.contains(key);
}

void PreferencesStore::remove(const QString& key) {
    // A key not in memory costs no file work; this also covers a store that is not ready, whose
    // hash is empty.
    if (!_values.remove(key))
        return;
    _thread->run([writer = _writer, key] {
        writer->apply([&](PreferencesFile& file) { file.remove(key); });
    });
    tidyLater();
}

QStringList PreferencesStore::keys() const {
    return _values.keys();
}

QFuture<bool> PreferencesStore::written() {
    // Runs behind the writes queued so far, so it sees their outcome; with no open file the answer
    // is false.
    return _thread->run([writer = _writer] { return writer->file && !writer->failed; });
}

bool PreferencesStore::flush() {
    return written().result();
}
