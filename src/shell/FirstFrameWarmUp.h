#pragma once

class QQmlEngine;

// Work Home's first frame needs from the GUI thread, done while the engine's loader thread
// compiles the window's views (the GUI thread would otherwise only wait for them): the system's
// font list and the fallback of the views' font families, which fontconfig works out, and the
// logo, read by the asset image provider.
namespace FirstFrameWarmUp {

void whileViewsCompile(QQmlEngine& engine);

} // namespace FirstFrameWarmUp
