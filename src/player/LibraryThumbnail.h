#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The thumbnail the library keeps for a media file, looked up by the file's path: what an audio
// file without cover art shows in the player.
class LibraryThumbnail : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    // Empty while unknown and when the library has none.
    Q_PROPERTY(QUrl source READ source NOTIFY sourceChanged)

public:
    using QObject::QObject;

    QString path() const { return _path; }
    void setPath(const QString& path);
    QUrl source() const { return _source; }

signals:
    void pathChanged();
    void sourceChanged();

private:
    QString _path;
    QUrl _source;
};
