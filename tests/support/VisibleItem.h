#pragma once

class QQuickItem;
class QQuickWindow;
class QString;

// The first visible item named `name` at or under `from`, depth first; null when there is none.
QQuickItem* findVisibleItem(QQuickItem* from, const QString& name);

// The same over all of `window`: popups live beside its content item, under the root item.
QQuickItem* findVisibleItemInWindow(const QQuickWindow& window, const QString& name);
