#pragma once

class QQmlApplicationEngine;

// The first window of the program: the application frame once the preferences store is open (with
// a message when a damaged store was set aside), otherwise a message that says why it could not be
// opened (the splash screen would wait for it forever).
namespace StartupView {

void load(QQmlApplicationEngine& engine);

} // namespace StartupView
