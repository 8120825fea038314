#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>

// The desktop's view of the application as a media player: who it is and what it cannot do
// (no quitting or raising from outside, no track list).
class MprisRoot : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)

public:
    explicit MprisRoot(QObject* owner) : QDBusAbstractAdaptor(owner) {}

    bool canQuit() const { return false; }
    bool canRaise() const { return false; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Velo"); }
    QString desktopEntry() const { return QStringLiteral("com.korvane.Velo"); }
    QStringList supportedUriSchemes() const { return {}; }
    QStringList supportedMimeTypes() const { return {}; }

public slots:
    // Both are announced as unavailable (CanRaise, CanQuit), so a caller gets no effect.
    void Raise() {}
    void Quit() {}
};
