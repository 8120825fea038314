#pragma once

#include <QList>
#include <QUrl>

class QQmlEngine;
class QQuickWindow;

// Views the user is likely to open next, compiled on the engine's loader thread once `window` has
// presented its first frame, so that the first opening does not wait for their compiling (some
// 80 ms for the player screen). The compiled views stay cached in the engine; a view that fails
// to compile says why in the log, and again when it is opened.
namespace ViewsAhead {

void compileAfterFirstFrame(QQuickWindow* window, QQmlEngine& engine, const QList<QUrl>& views);

} // namespace ViewsAhead
