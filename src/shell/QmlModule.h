#pragma once

#include <QUrl>

class QQmlEngine;

// The QML module "Velo" as an engine finds it. Every engine that loads our views is prepared
// first: its qmldir is compiled in at ":/Velo/qmldir", which Qt 6.4 does not search by default,
// so types and singletons of other folders of the module resolve; and the views' pictures come
// from the asset image provider ("image://asset/<name>").
namespace QmlModule {

void prepare(QQmlEngine& engine);
QUrl mainWindowUrl();
// The first page Home shows, which Home loads by address.
QUrl homePageUrl();
// The player screen, pushed over Home to play a file.
QUrl playerScreenUrl();

} // namespace QmlModule
