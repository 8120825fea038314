#pragma once

#include <QJSValue>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The texts of the current language as the views see them (one instance per engine):
// Tr.t("key") gives "" for a missing key, and a binding that calls it follows language changes.
class Tr : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(QString locale READ locale NOTIFY changed)
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY changed)
    Q_PROPERTY(QJSValue t READ t CONSTANT)

public:
    static Tr* create(QQmlEngine* engine, QJSEngine*);

    int revision() const { return _revision; }
    QString locale() const;
    bool rightToLeft() const;
    QJSValue t() const { return _t; }

    Q_INVOKABLE QString translate(const QString& key) const;

signals:
    void changed();

private:
    Tr();

    int _revision = 0;
    QJSValue _t;
};
