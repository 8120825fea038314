#include "DatabaseThread.h"

DatabaseThread::DatabaseThread() : _context(new QObject) {
    _thread.setObjectName(QStringLiteral("database"));
    _context->moveToThread(&_thread);
    QObject::connect(&_thread, &QThread::finished, _context, &QObject::deleteLater);
    _thread.start();
}

DatabaseThread::~DatabaseThread() {
    stop();
}

void DatabaseThread::stop() {
    if (!_thread.isRunning())
        return;
    // Queued behind every job posted so far.
    QMetaObject::invokeMethod(
        _context, [this] { _thread.quit(); }, Qt::QueuedConnection);
    _thread.wait();
}
