#pragma once

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;
class QJSEngine;
class DatabaseThread;
class PreferencesFile;
class PreferencesMirror;
struct PreferencesWriter;

// The persistent key-value preferences store: "preferences.db" (one SQLite row per key) in the
// application config folder. One process-wide instance. Reads come from memory; a write changes
// memory at once and reaches the file on a thread of its own, one entry per write, so the window
// never waits for the disk. A failed write is logged there.
class PreferencesStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool ready READ isReady NOTIFY readyChanged)

public:
    static PreferencesStore& instance();
    static PreferencesStore* create(QQmlEngine*, QJSEngine*);
    ~PreferencesStore() override;

    // True once the file was opened (or created) and can be written.
    bool isReady() const { return _ready; }

    std::optional<QString> getString(const QString& key) const;
    void setString(const QString& key, const QString& value);
    std::optional<QStringList> getStringList(const QString& key) const;
    void setStringList(const QString& key, const QStringList& value);
    bool contains(const QString& key) const;
    void remove(const QString& key);
    QStringList keys() const;

    // Finishes once the writes issued so far are in the file; true when no write since the file
    // was opened failed.
    QFuture<bool> written();
    // written(), waited for on the calling thread (tests, shutting down).
    bool flush();

    QString filePath() const;

    // From now on every write updates `mirror` in its own transaction, this opening's file and
    // every file opened later; the mirror's upkeep runs after each write and each `onFile` work.
    void setMirror(std::shared_ptr<PreferencesMirror> mirror);
    // Runs `work` on the writing thread, behind the writes issued so far, with the open file; the
    // future carries what `work` throws, or AppError when the store is not open.
    QFuture<void> onFile(std::function<void(PreferencesFile&)> work);
    // Why the store could not be opened, as the user is told it; empty once it is ready.
    QString failureMessage() const { return _failureMessage; }
    // What the user must hear once about this opening (a damaged file was set aside), or empty.
    QString startNotice() const { return _startNotice; }
    // Drops the in-memory view and opens the file of the current config folder again; tests use it
    // after pointing HOME at a new folder.
    void reopen();

signals:
    void readyChanged();

private:
    PreferencesStore();
    void open();
    void write(const QString& key, const QVariant& value);
    // Queues the mirror's upkeep behind what was queued so far.
    void tidyLater();
    void shutDown();

    std::unique_ptr<DatabaseThread> _thread;
    std::shared_ptr<PreferencesWriter> _writer;
    QHash<QString, QVariant> _values;
    QString _filePath;
    QString _failureMessage;
    QString _startNotice;
    bool _ready = false;
};
