#include "ViewsAhead.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace ViewsAhead {

void compileAfterFirstFrame(QQuickWindow* window, QQmlEngine& engine, const QList<QUrl>& views) {
    // Queued: the frame is swapped on the render thread; components belong to this one.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &engine,
        [&engine, views] {
            for (const QUrl& view : views) {
                // Kept by the engine, which keeps the compiled view referenced.
                auto* component =
                    new QQmlComponent(&engine, view, QQmlComponent::Asynchronous, &engine);
                QObject::connect(component, &QQmlComponent::statusChanged, component,
                                 [component](QQmlComponent::Status status) {
                                     if (status == QQmlComponent::Error)
                                         qWarning("%s", qPrintable(component->errorString()));
                                 });
            }
        },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

} // namespace ViewsAhead
