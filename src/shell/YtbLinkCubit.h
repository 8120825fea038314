#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Holds a copy of the last YouTube link the user submitted.
class YtbLinkCubit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)

public:
    explicit YtbLinkCubit(QObject* parent = nullptr);

    static YtbLinkCubit& instance();
    static YtbLinkCubit* create(QQmlEngine*, QJSEngine*);

    QString state() const { return _state; }
    Q_INVOKABLE void setLink(const QString& link);

signals:
    void stateChanged();

private:
    QString _state;
};
