#include "ViewsAhead.h"

#include "FirstFrame.h"

#include <QQmlComponent>
#include <QQmlEngine>

namespace ViewsAhead {

void compileAfterFirstFrame(QQuickWindow* window, QQmlEngine& engine, const QList<QUrl>& views) {
    FirstFrame::then(window, &engine, [&engine, views] {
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
            QObject::connect(component, &QQmlComponent::statusChanged, component, reportFailure);
        }
    });
}

} // namespace ViewsAhead
