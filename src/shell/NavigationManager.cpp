#include "NavigationManager.h"

#include <QQmlEngine>

NavigationManager& NavigationManager::instance() {
    static NavigationManager* manager = new NavigationManager;
    return *manager;
}

NavigationManager* NavigationManager::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void NavigationManager::pushScreen(const QUrl& screen, const QVariantMap& properties) {
    emit pushRequested(screen, properties);
}

void NavigationManager::popScreen() {
    emit popRequested();
}
