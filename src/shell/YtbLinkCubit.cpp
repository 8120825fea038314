#include "YtbLinkCubit.h"

#include <QQmlEngine>

YtbLinkCubit::YtbLinkCubit(QObject* parent) : QObject(parent) {}

YtbLinkCubit& YtbLinkCubit::instance() {
    static YtbLinkCubit* cubit = new YtbLinkCubit;
    return *cubit;
}

YtbLinkCubit* YtbLinkCubit::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void YtbLinkCubit::setLink(const QString& link) {
    if (link == _state)
        return;
    _state = link;
    emit stateChanged();
}
