#include "FirstFrameWarmUp.h"

#include "AssetImageProvider.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QQmlEngine>

namespace FirstFrameWarmUp {

void whileViewsCompile(QQmlEngine& engine) {
    QFontDatabase::families();
    // The views ask for these families, which a system may not have: the font database then
    // asks fontconfig for a fallback once per family and keeps it, whatever the size or weight.
    for (const QString& family : {QStringLiteral("Proxima Nova"), QStringLiteral("ProximaNova")})
        QFontMetricsF(QFont(family)).height();
    if (auto* pictures =
            dynamic_cast<AssetImageProvider*>(engine.imageProvider(AssetImageProvider::id)))
        pictures->readAhead(QStringLiteral("logo.png"));
}

} // namespace FirstFrameWarmUp
