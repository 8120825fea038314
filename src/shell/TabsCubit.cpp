#include "TabsCubit.h"

#include "Timing.h"

#include <QQmlEngine>

TabsCubit::TabsCubit(QObject* parent) : QObject(parent) {}

TabsCubit& TabsCubit::instance() {
    static TabsCubit* cubit = new TabsCubit(nullptr);
    return *cubit;
}

TabsCubit* TabsCubit::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void TabsCubit::controlTab(int index) {
    if (index < 0 || index >= tabCount)
        return;
    _pageController.animateToPage(index, Timing::current().tabAnimation);
    if (index == _state)
        return;
    _state = index;
    emit stateChanged();
}
