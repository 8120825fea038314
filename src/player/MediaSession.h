#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

class VideoPlayerScreenState;

// The player screen offered to the desktop's media controls and media keys while it is shown:
// the media player interfaces at /org/mpris/MediaPlayer2 under the bus name
// "org.mpris.MediaPlayer2.velo" (or a name of this process when another Velo holds it), given
// back when the session ends. Only on Linux, through the session D-Bus.
class MediaSession : public QObject {
    Q_OBJECT

public:
    explicit MediaSession(VideoPlayerScreenState& screen, QObject* parent = nullptr);
    ~MediaSession() override;

    // "" while the session is not on the bus.
    QString busName() const { return _busName; }
    // Sends PropertiesChanged for `changed` properties of `interface` while on the bus.
    void announceChanges(const QString& interface, const QVariantMap& changed) const;

private:
    void registerOnBus();

    QString _busName;
};
