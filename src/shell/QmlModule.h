#pragma once

#include <QUrl>

class QQmlEngine;

// The QML modules "Velo" and "Velo.<Subsystem>" as an engine finds them. Every engine that loads
// our views is prepared first: their qmldirs are compiled in under ":/Velo/", which Qt 6.4 does
// not search by default, so imports of the modules resolve; and the views' pictures come from the
// asset image provider ("image://asset/<name>"). A view is addressed by its module:
// "qrc:/Velo/<Subsystem>/<File>.qml", or "qrc:/Velo/<File>.qml" for the top module.
namespace QmlModule {

void prepare(QQmlEngine& engine);
QUrl mainWindowUrl();
// The first page Home shows, which Home loads by address.
QUrl homePageUrl();
// The player screen, pushed over Home to play a file.
QUrl playerScreenUrl();

} // namespace QmlModule
