#include "LocalizationBloc.h"

#include "PreferencesReady.h"
#include "PreferencesStore.h"
#include "SupportedLocales.h"

#include <QPointer>
#include <QQmlEngine>

namespace {

const QString localeKey = QStringLiteral("locale");

} // namespace

LocalizationBloc::LocalizationBloc(QObject* parent) : QObject(parent) {
    loadSavedLanguage();
}

LocalizationBloc& LocalizationBloc::instance() {
    static LocalizationBloc* bloc = new LocalizationBloc(nullptr);
    return *bloc;
}

LocalizationBloc* LocalizationBloc::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

QString LocalizationBloc::languageCode() const {
    return SupportedLocales::languageCode(_state.locale);
}

void LocalizationBloc::add(LocalizationEvent event) {
    std::visit([this](ChangeLanguage& change) { onChangeLanguage(std::move(change)); }, event);
}

void LocalizationBloc::changeLanguage(const QString& locale) {
    add(ChangeLanguage{locale});
}

QCoro::Task<void> LocalizationBloc::loadSavedLanguage() {
    const QPointer<LocalizationBloc> self(this);
    co_await waitForPreferences();
    if (!self)
        co_return;
    add(ChangeLanguage{
        PreferencesStore::instance().getString(localeKey).value_or(QStringLiteral("en"))});
}

QCoro::Task<void> LocalizationBloc::onChangeLanguage(ChangeLanguage event) {
    const QPointer<LocalizationBloc> self(this);
    co_await waitForPreferences();
    if (!self)
        co_return;
    PreferencesStore::instance().setString(localeKey, SupportedLocales::languageCode(event.locale));
    const LocalizationState next{event.locale};
    if (next == _state)
        co_return;
    _state = next;
    emit stateChanged();
}
