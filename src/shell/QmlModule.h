#pragma once

#include <QUrl>

class QQmlEngine;

// The QML module "Velo" as an engine finds it: its qmldir is compiled in at ":/Velo/qmldir",
// which Qt 6.4 does not search by default. Every engine that loads our views calls
// addImportPath first, so that types and singletons of other folders of the module resolve.
namespace QmlModule {

void addImportPath(QQmlEngine& engine);
QUrl mainWindowUrl();
// The first page Home shows, which Home loads by address.
QUrl homePageUrl();

} // namespace QmlModule
