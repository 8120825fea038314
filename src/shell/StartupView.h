#pragma once

class QQmlApplicationEngine;

// The first window of the program: the application frame once the preferences store is open,
// otherwise a message that names the folder it could not open or write (the splash screen would
// wait for it forever).
namespace StartupView {

void load(QQmlApplicationEngine& engine);

} // namespace StartupView
