#pragma once

#include <QList>
#include <QUrl>
#include <functional>

class QQmlEngine;
class QQuickWindow;

// Views the user is likely to open next, compiled on the engine's loader thread once `window` has
// presented its first frame, so that the first opening does not wait for their compiling (some
// 80 ms for the player screen). The compiled views stay cached in the engine; a view that fails
// to compile says why in the log, and again when it is opened. `afterwards`, when given, runs once
// on the GUI thread when every view has compiled or failed: the next preparation waits its turn
// rather than compete with the compiling.
namespace ViewsAhead {

void compileAfterFirstFrame(QQuickWindow* window, QQmlEngine& engine, const QList<QUrl>& views,
                            std::function<void()> afterwards = {});

} // namespace ViewsAhead
