#pragma once

#include <QHash>
#include <QMutex>
#include <QQuickImageProvider>

// The pictures compiled into the program (":/assets/<name>"), served as "image://asset/<name>".
// Qt Quick's own loading of a picture from a file first loads every image format plugin of the
// system, a dozen libraries and some 10 ms on the way to the first frame; these pictures only
// need the SVG renderer and the PNG reader that Qt has built in.
class AssetImageProvider : public QQuickImageProvider {
public:
    static constexpr const char* id = "asset";

    AssetImageProvider();

    // Drawn fitted inside `requestedSize` (a view's source size, in device pixels) when one is
    // given, with the picture's proportions: an SVG is rendered at that size, a PNG scaled to it.
    // A name outside the assets gives a null picture.
    QImage requestImage(const QString& name, QSize* size, const QSize& requestedSize) override;

    // Reads a PNG picture now, at its natural size, for the first request of it, which then only
    // scales it: start-up reads the logo while the views compile.
    void readAhead(const QString& name);

private:
    QImage takeReadAhead(const QString& name);

    QMutex _readAheadLock;
    QHash<QString, QImage> _readAhead;
};
