#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "PageController.h"

class QQmlEngine;
class QJSEngine;

// The current tab of Home (0 home, 1 cinema, 2 settings) and the page controller that slides
// Home's pages; only controlTab moves them.
class TabsCubit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int state READ state NOTIFY stateChanged)
    Q_PROPERTY(PageController* pageController READ pageController CONSTANT)

public:
    static constexpr int tabCount = 3;

    explicit TabsCubit(QObject* parent = nullptr);

    static TabsCubit& instance();
    static TabsCubit* create(QQmlEngine*, QJSEngine*);

    int state() const { return _state; }
    PageController* pageController() { return &_pageController; }

    // Starts the page animation and selects the tab at once; an index outside 0..2 is ignored.
    Q_INVOKABLE void controlTab(int index);

signals:
    void stateChanged();

private:
    PageController _pageController{0, this};
    int _state = 0;
};
