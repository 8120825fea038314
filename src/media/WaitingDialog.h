#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The modal "please wait" dialog of long imports: a title over a spinner. At most one is open;
// the host view in the main window binds to it.
class WaitingDialog : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool open READ isOpen NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)

public:
    // Not default-constructible, so that QML takes the process-wide instance from create().
    explicit WaitingDialog(QObject* parent);

    static WaitingDialog& instance();
    static WaitingDialog* create(QQmlEngine*, QJSEngine*);

    void show(const QString& title);
    void close();

    bool isOpen() const { return _open; }
    QString title() const { return _title; }

signals:
    void changed();

private:
    bool _open = false;
    QString _title;
};
