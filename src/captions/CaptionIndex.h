#pragma once

#include "CaptionIndexTable.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <qcoro/qcorotask.h>

class QQmlEngine;
class QJSEngine;
class DatabaseThread;
struct CaptionIndexReader;

// The full-text index of every stored caption line, kept in preferences.db beside the caption
// sets it mirrors: each write of a set updates it in the same transaction (CaptionIndexTable
// through the store's mirror). Sets stored before the index existed, or by a process without the
// mirror, are taken in by catchUp, in the background and with progress. Searches run on a reading
// connection of their own, never on the UI thread. One process-wide instance.
class CaptionIndex : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool indexing READ indexing NOTIFY indexingChanged)
    // From 0 to 1 while indexing.
    Q_PROPERTY(double progress READ progress NOTIFY indexingChanged)

public:
    static CaptionIndex& instance();
    static CaptionIndex* create(QQmlEngine*, QJSEngine*);
    ~CaptionIndex() override;

    bool indexing() const { return _indexing; }
    double progress() const { return _progress; }

    // Makes every later write of the preferences store keep the index, then catches up.
    void start();
    // Takes in the sets waiting to be indexed, a batch per transaction, so that other writes go
    // between the batches. Never raises: a failure is logged and the rest waits for the next start.
    QCoro::Task<void> catchUp();

    // At most `limit` lines matching what the user typed; only those of `medias` when it is not
    // empty.
    QFuture<QList<CaptionHit>> search(const QString& typed, int limit,
                                      const QStringList& medias = {});
    // The English names of the stored languages of each media.
    QFuture<QHash<QString, QStringList>> languagesByMedia();

signals:
    void indexingChanged();

private:
    CaptionIndex();
    void setProgress(bool indexing, double progress);

    std::unique_ptr<DatabaseThread> _readThread;
    std::shared_ptr<CaptionIndexReader> _reader;
    bool _indexing = false;
    double _progress = 0.0;
};
