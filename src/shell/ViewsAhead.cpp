#include "ViewsAhead.h"

#include "FirstFrame.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <memory>

namespace ViewsAhead {

void compileAfterFirstFrame(QQuickWindow* window, QQmlEngine& engine, const QList<QUrl>& views,
                            std::function<void()> afterwards) {
    FirstFrame::then(window, &engine, [&engine, views, afterwards = std::move(afterwards)] {
        auto unsettled = std::make_shared<qsizetype>(views.size());
        const auto settleOne = [unsettled, afterwards] {
            if (--*unsettled == 0 && afterwards)
                afterwards();
        };
        if (views.isEmpty() && afterwards)
            afterwards();
        for (const QUrl& view : views) {
            // Kept by the engine, which keeps the compiled view referenced.
            auto* component =
                new QQmlComponent(&engine, view, QQmlComponent::Asynchronous, &engine);
            const auto settle = [component, settleOne, settled = std::make_shared<bool>(false)] {
                if (component->isLoading() || *settled)
                    return;
                *settled = true;
                if (component->isError())
                    qWarning("%s", qPrintable(component->errorString()));
                settleOne();
            };
            // A view the engine has already compiled settles before this connection.
            settle();
            QObject::connect(component, &QQmlComponent::statusChanged, component, settle);
        }
    });
}

} // namespace ViewsAhead
