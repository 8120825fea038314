#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

class QQmlEngine;
class QJSEngine;

// Media files brought in from outside the window: named on the command line, handed over by a
// later start, or dropped on the window. Each goes through the import flow, one after another,
// once Home is shown.
class ExternalFiles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Not default-constructible, so that QML takes the process-wide instance from create().
    explicit ExternalFiles(QObject* parent);

    static ExternalFiles& instance();
    static ExternalFiles* create(QQmlEngine*, QJSEngine*);

    // Home is shown: files given so far and from now on are imported.
    Q_INVOKABLE void start();
    void open(const QStringList& paths);
    // A later start handed these over; the window is brought to the front even without files.
    void openHandedOver(const QStringList& paths);
    // A drop on the window: only local files are taken.
    Q_INVOKABLE void openUrls(const QList<QUrl>& urls);

signals:
    void handedOver();

private:
    QCoro::Task<void> importQueued();

    QStringList _queue;
    bool _started = false;
    bool _importing = false;
};
