#pragma once

#include "PlayRequest.h"

#include <QQmlEngine>
#include <QString>
#include <functional>
#include <memory>

class QQuickItem;
class QQuickWindow;
class VideoPlaybackComponent;
class VideoPlayerScreenState;

// A window holding the navigation stack as the root view does, so that screens pushed through
// NavigationManager appear in it: the real player screen, driven offscreen.
class PlayerScreenHost {
public:
    // Creates the window and waits until it is exposed; gives the QML error, or "".
    QString show(int width = 800, int height = 600);

    QQmlEngine& engine() { return _engine; }
    QQuickWindow* window() const { return _window; }
    QObject* root() const { return _root.get(); }
    int depth() const;
    QQuickItem* screen() const;
    // The shown screen's state and its player; nullptr while there is none.
    VideoPlayerScreenState* state() const;
    VideoPlaybackComponent* player() const;
    // An item anywhere in the window, by object name.
    QQuickItem* item(const QString& name) const;
    // A visible item by object name, searched through the drawn items: popups' list delegates
    // are drawn in the window without being its QObject children.
    QQuickItem* shownItem(const QString& name) const;

    // A request for `path`, titled "A clip", played from the start.
    static PlayRequest requestFor(const QString& path);
    // Pushes the player screen for `path` (`adjust` changes its request) and waits for it;
    // nullptr when it did not appear.
    VideoPlayerScreenState* open(const QString& path,
                                 const std::function<void(PlayRequest&)>& adjust = {});
    // Opens the screen and waits until the video plays.
    bool openPlaying(const QString& path, const std::function<void(PlayRequest&)>& adjust = {});
    // Pops the screen and waits until only the first page is left.
    bool leave();
    // A left click in the middle of the named item; fails the running test when there is none.
    void click(const QString& name);
    void click(QQuickItem* target);

private:
    QQmlEngine _engine;
    std::unique_ptr<QObject> _root;
    QQuickWindow* _window = nullptr;
    QObject* _stack = nullptr;
};
