#pragma once

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The four feedback banners of a caption job in the player's top right corner. The
// revision-complete banner hides by itself after a while.
class CaptionBanners : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A caption job owns its banners")
    Q_PROPERTY(bool generating READ generating NOTIFY changed)
    Q_PROPERTY(bool revising READ revising NOTIFY changed)
    Q_PROPERTY(bool revisionComplete READ revisionComplete NOTIFY changed)
    Q_PROPERTY(bool delayed READ delayed NOTIFY changed)

public:
    explicit CaptionBanners(QObject* parent);

    bool generating() const { return _generating; }
    bool revising() const { return _revising; }
    bool revisionComplete() const { return _revisionComplete; }
    bool delayed() const { return _delayed; }

    void setGenerating(bool shown);
    void setRevising(bool shown);
    void setRevisionComplete(bool shown);
    void setDelayed(bool shown);
    // Shows "Caption revision complete" (and drops the revising banner) for the banner period.
    void showRevisionComplete();
    // The screen is gone: the hiding timer stops.
    void end();

signals:
    void changed();

private:
    void set(bool& flag, bool shown);

    bool _generating = false;
    bool _revising = false;
    bool _revisionComplete = false;
    bool _delayed = false;
    QTimer _revisionBannerTimer;
};
