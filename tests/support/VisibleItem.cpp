#include "VisibleItem.h"

#include <QQuickItem>
#include <QQuickWindow>

QQuickItem* findVisibleItem(QQuickItem* from, const QString& name) {
    if (from->objectName() == name && from->isVisible())
        return from;
    for (QQuickItem* child : from->childItems()) {
        if (QQuickItem* found = findVisibleItem(child, name))
            return found;
    }
    return nullptr;
}

QQuickItem* findVisibleItemInWindow(const QQuickWindow& window, const QString& name) {
    QQuickItem* root = window.contentItem();
    while (root->parentItem())
        root = root->parentItem();
    return findVisibleItem(root, name);
}
