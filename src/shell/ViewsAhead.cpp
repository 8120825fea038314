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
                const auto reportFailure = [component] {
                    if (component->isError())
                        qWarning("%s", qPrintable(component->errorString()));
                };
                // A view the engine has already compiled settles before this connection.
                reportFailure();
                QObject::connect(component, &QQmlComponent::statusChanged, component,
                                 reportFailure);
            }
        },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

} // namespace ViewsAhead
