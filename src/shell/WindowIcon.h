#pragma once

class QQuickWindow;

// The application's icon, set once `window` has presented its first frame: reading it costs
// the start-up some 15 ms (the icon engine plugins are looked up), and no one sees it before.
namespace WindowIcon {

void setAfterFirstFrame(QQuickWindow* window);

} // namespace WindowIcon
