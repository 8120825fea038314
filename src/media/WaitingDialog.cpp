/*
 * Keeps the open flag and title of one process-wide dialog; show() and close() change them and
 * emit changed() so that bound views update.
 */
#include "WaitingDialog.h"

#include <QQmlEngine>

WaitingDialog::WaitingDialog(QObject* parent) : QObject(parent) {}

WaitingDialog& WaitingDialog::instance() {
    static WaitingDialog* dialog = new WaitingDialog(nullptr);
    return *dialog;
}

WaitingDialog* WaitingDialog::create(QQmlEngine*, QJSEngine*) {
    // Keeps the QML engine from deleting the shared object.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void WaitingDialog::show(const QString& title) {
    _open = true;
    _title = title;
    emit changed();
}

void WaitingDialog::close() {
    if (!_open)
        return;
    _open = false;
    emit changed();
}
