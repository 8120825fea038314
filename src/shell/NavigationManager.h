#pragma once

#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Pushes screens on top of Home; the window's stack view performs the requests.
class NavigationManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static NavigationManager& instance();
    static NavigationManager* create(QQmlEngine*, QJSEngine*);

    // Pushes the QML screen at `screen` with its initial properties; it slides in from the right.
    // Returns at once.
    Q_INVOKABLE void pushScreen(const QUrl& screen, const QVariantMap& properties);
    // Leaves the top screen, which slides out to the right.
    Q_INVOKABLE void popScreen();

signals:
    void pushRequested(const QUrl& screen, const QVariantMap& properties);
    void popRequested();

private:
    NavigationManager() = default;
};
