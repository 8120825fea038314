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

QString assetPath(const QString& name) {
    const QString path = QDir::cleanPath(assetFolder + name);
    return path.startsWith(assetFolder) && QFile::exists(path) ? path : QString();
}

QImage fitted(const QImage& natural, QSize* size, QSize requestedSize) {
    *size = natural.size();
    const QSize drawn = drawnSize(*size, requestedSize);
    return drawn == *size ? natural
                          : natural.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Read at its natural size and scaled afterwards, so a picture read ahead of its request is the
// same picture.
QImage readPng(const QString& path) {
    // The format is named and detection is off: otherwise the reader asks every plugin first.
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

AssetImageProvider::AssetImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage AssetImageProvider::requestImage(const QString& name, QSize* size,
                                        const QSize& requestedSize) {
    QSize natural;
    QImage image;
    if (const QImage readBefore = takeReadAhead(name); !readBefore.isNull())
        image = fitted(readBefore, &natural, requestedSize);
    else if (const QString path = assetPath(name); path.endsWith(QLatin1String(".svg")))
        image = renderSvg(path, &natural, requestedSize);
    else if (path.endsWith(QLatin1String(".png")))
        image = fitted(readPng(path), &natural, requestedSize);
    if (size)
        *size = natural;
    return image;
}

void AssetImageProvider::readAhead(const QString& name) {
    const QString path = assetPath(name);
    if (!path.endsWith(QLatin1String(".png")))
        return;
    const QImage image = readPng(path);
    if (image.isNull())
        return;
    const QMutexLocker locker(&_readAheadLock);
    _readAhead.insert(name, image);
}

QImage AssetImageProvider::takeReadAhead(const QString& name) {
    const QMutexLocker locker(&_readAheadLock);
    return _readAhead.take(name);
}
