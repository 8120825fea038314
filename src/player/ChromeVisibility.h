#pragma once

#include <QObject>
#include <QTimer>
#include <QVariantAnimation>

// Whether the player's chrome (header, controls, banners' offset) is shown, and its fade: shown,
// it hides itself after Timing::chromeHide unless the timer is cancelled; showing and hiding fade
// over Timing::chromeFade, a change mid-fade turning the fade around.
class ChromeVisibility : public QObject {
    Q_OBJECT

public:
    explicit ChromeVisibility(QObject* parent = nullptr);

    // 1.0 shown, 0.0 hidden.
    double opacity() const { return _opacity; }
    bool visible() const { return _visible; }

    void show();
    void hide();
    void startHideTimer();
    void cancelHideTimer();
    // The screen is gone: the fade and the timer stop for good.
    void end();

signals:
    void opacityChanged();
    void visibleChanged();

private:
    void fade(QAbstractAnimation::Direction direction);

    QVariantAnimation _fade;
    QTimer _hideTimer;
    double _opacity = 1.0;
    bool _visible = true;
    bool _ended = false;
};
