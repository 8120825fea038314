#pragma once

#include <functional>

class QObject;
class QQuickWindow;

// Work that can wait until a window has been seen: start-up puts nothing before the first frame
// that no one needs to see it.
namespace FirstFrame {

// Runs `work` once, on `context`'s thread, after `window` has presented its first frame; not at
// all when `context` is gone by then.
void then(QQuickWindow* window, QObject* context, std::function<void()> work);

} // namespace FirstFrame
