#include "PlayerLaunch.h"

#include "NavigationManager.h"
#include "QmlModule.h"

#include <QUrl>
#include <QVariantMap>

namespace PlayerLaunch {

void push(const QString& title, const QString& path, const QString& contentUrl,
          const std::optional<QString>& contentId, qint64 startPosition) {
    QVariantMap arguments{{QStringLiteral("title"), title},
                          {QStringLiteral("path"), path},
                          {QStringLiteral("contentUrl"), contentUrl},
                          {QStringLiteral("startPosition"), startPosition}};
    if (contentId)
        arguments.insert(QStringLiteral("contentId"), *contentId);
    NavigationManager::instance().pushScreen(QmlModule::playerScreenUrl(), arguments);
}

} // namespace PlayerLaunch
