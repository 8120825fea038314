#include "AssetImageProvider.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <limits>

namespace {

const QString assetFolder = QStringLiteral(":/assets/");

// As Qt Quick sizes a picture for a source size: fitted inside it with the picture's proportions;
// a side left at zero follows them.
QSize drawnSize(QSize natural, QSize requested) {
    if (natural.isEmpty() || (requested.width() <= 0 && requested.height() <= 0))
        return natural;
    if (requested.width() <= 0)
        requested.setWidth(std::numeric_limits<int>::max());
    if (requested.height() <= 0)
        requested.setHeight(std::numeric_limits<int>::max());
    return natural.scaled(requested, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage renderSvg(const QString& path, QSize* size, QSize requestedSize) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    *size = renderer.defaultSize();
    QImage image(drawnSize(*size, requestedSize), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

QImage readPng(const QString& path, QSize* size, QSize requestedSize) {
    // The format is named and detection is off: otherwise the reader asks every plugin first.
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    *size = reader.size();
    const QSize drawn = drawnSize(*size, requestedSize);
    if (drawn != *size)
        reader.setScaledSize(drawn);
    return reader.read();
}

} // namespace

AssetImageProvider::AssetImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage AssetImageProvider::requestImage(const QString& name, QSize* size,
                                        const QSize& requestedSize) {
    QSize natural;
    const QString path = QDir::cleanPath(assetFolder + name);
    QImage image;
    if (path.startsWith(assetFolder) && QFile::exists(path)) {
        if (path.endsWith(QLatin1String(".svg")))
            image = renderSvg(path, &natural, requestedSize);
        else if (path.endsWith(QLatin1String(".png")))
            image = readPng(path, &natural, requestedSize);
    }
    if (size)
        *size = natural;
    return image;
}
