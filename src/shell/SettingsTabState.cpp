#include "SettingsTabState.h"

#include "AppConfig.h"
#include "LinkOpener.h"
#include "Timing.h"

SettingsTabState::SettingsTabState(QObject* parent) : QObject(parent) {
    _hideTimer.setSingleShot(true);
    connect(&_hideTimer, &QTimer::timeout, this, [this] { setScrollbarVisible(false); });
}

void SettingsTabState::showScrollbar() {
    setScrollbarVisible(true);
    _hideTimer.start(Timing::current().scrollbarHide);
}

void SettingsTabState::openFeedbackPage() {
    LinkOpener::open(QUrl(AppConfig::load().feedbackUrl));
}

void SettingsTabState::openContactPage() {
    LinkOpener::open(QUrl(AppConfig::load().contactUrl));
}

void SettingsTabState::setScrollbarVisible(bool visible) {
    if (visible == _scrollbarVisible)
        return;
    _scrollbarVisible = visible;
    emit scrollbarVisibleChanged();
}
