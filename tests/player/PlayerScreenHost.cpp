/*
 * Runs the player screen in a real window for tests: a small QML host turns NavigationManager's
 * push and pop requests into changes of a StackView. show() must succeed before the other members
 * are used, as they reach through the window and stack it stores. After that, open() pushes a
 * player screen, the accessors look up whatever is on top at that moment, and leave() pops it
 * again.
 */
#include "PlayerScreenHost.h"

#include "NavigationManager.h"
#include "QmlModule.h"
#include "VideoPlayerScreenState.h"
#include "support/VisibleItem.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>
#include <QtTest>

QString PlayerScreenHost::show(int width, int height) {
    QmlModule::prepare(_engine);
    QQmlComponent host(&_engine);
    // Immediate transitions change the stack without an animation to wait for. The empty first
    // item makes the resting depth 1, and the pop handler never removes it.
    host.setData(QStringLiteral(R"(
import QtQuick
import QtQuick.Controls.Basic
import Velo
ApplicationWindow {
    width: %1; height: %2; visible: true
    StackView {
        id: stack
        objectName: "stack"
        anchors.fill: parent
        initialItem: Item {}
    }
    Connections {
        target: NavigationManager
        function onPushRequested(screen, properties) { stack.push(screen, properties, StackView.Immediate) }
        function onPopRequested() { if (stack.depth > 1) stack.pop(StackView.Immediate) }
    }
})")
                     .arg(width)
                     .arg(height)
                     .toUtf8(),
                 QUrl());
    // _root owns the whole tree; _window and _stack only point into it, so they are looked up
    // again after each reset.
    _root.reset(host.create());
    if (!_root)
        return host.errorString();
    _window = qobject_cast<QQuickWindow*>(_root.get());
    _stack = _root->findChild<QObject*>(QStringLiteral("stack"));
    if (!_window || !_stack)
        return QStringLiteral("the host is not a window with a stack");
    if (!QTest::qWaitForWindowExposed(_window))
        return QStringLiteral("the window was never exposed");
    return QString();
}

int PlayerScreenHost::depth() const {
    return _stack->property("depth").toInt();
}

QQuickItem* PlayerScreenHost::screen() const {
    return qvariant_cast<QQuickItem*>(_stack->property("currentItem"));
}

// Null while the empty first item is on top, since it has no child of that name.
VideoPlayerScreenState* PlayerScreenHost::state() const {
    QQuickItem* shown = screen();
    return shown ? shown->findChild<VideoPlayerScreenState*>(QStringLiteral("screenState"))
                 : nullptr;
}

VideoPlaybackComponent* PlayerScreenHost::player() const {
    VideoPlayerScreenState* shown = state();
    return shown ? shown->controller() : nullptr;
}

// Finds the item by object name whether or not it is visible.
QQuickItem* PlayerScreenHost::item(const QString& name) const {
    return _root->findChild<QQuickItem*>(name);
}

QQuickItem* PlayerScreenHost::shownItem(const QString& name) const {
    return findVisibleItemInWindow(*_window, name);
}

PlayRequest PlayerScreenHost::requestFor(const QString& path) {
    return PlayRequest{.title = QStringLiteral("A clip"),
                       .path = path,
                       .contentUrl = QStringLiteral("local/") + path,
                       .contentId = std::nullopt,
                       .startPosition = 0};
}

// Expects to start at depth 1, so call leave() before opening another. Returns null if the stack
// does not reach depth 2 within 5 seconds.
VideoPlayerScreenState* PlayerScreenHost::open(const QString& path,
                                               const std::function<void(PlayRequest&)>& adjust) {
    PlayRequest request = requestFor(path);
    // Calling an empty std::function would throw.
    if (adjust)
        adjust(request);
    NavigationManager::instance().pushScreen(QmlModule::playerScreenUrl(),
                                             request.screenProperties());
    if (!QTest::qWaitFor([&] { return depth() == 2; }, 5000))
        return nullptr;
    return state();
}

bool PlayerScreenHost::openPlaying(const QString& path,
                                   const std::function<void(PlayRequest&)>& adjust) {
    // player() is asked anew on each poll and may be null.
    return open(path, adjust) &&
           QTest::qWaitFor([&] { return player() && player()->isPlaying(); }, 10000);
}

bool PlayerScreenHost::leave() {
    NavigationManager::instance().popScreen();
    return QTest::qWaitFor([&] { return depth() == 1; }, 5000);
}

// A failed check marks the test as failed but returns only from this method; the caller carries
// on.
void PlayerScreenHost::click(const QString& name) {
    QQuickItem* target = item(name);
    QVERIFY2(target, qPrintable(name));
    click(target);
}

void PlayerScreenHost::click(QQuickItem* target) {
    QVERIFY(target);
    // Layouts place their items when polished: aim at where the item will be drawn.
    QVERIFY(QQuickTest::qWaitForPolish(_window));
    // The click goes to the item's centre: a 40x20 item at (100, 50) in the window is hit at (120,
    // 60).
    QTest::mouseClick(
        _window, Qt::LeftButton, {},
        target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
}
