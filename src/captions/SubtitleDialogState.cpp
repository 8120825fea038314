/*
 * Turns the store's published list and the marked language into the rows of a menu. Nothing is
 * cached: rows() builds the list on each read, and rowsChanged is emitted whenever the store, its
 * list or the mark changes. Typing goes to the store as a search, whose answer comes back through
 * languagesChanged. The scrollbar thumb runs apart from this, on a single-shot timer.
 */
#include "SubtitleDialogState.h"

#include "SelectedLanguages.h"
#include "Timing.h"

namespace {

const QString offCode = QStringLiteral("off");

} // namespace

SubtitleDialogState::SubtitleDialogState(QObject* parent) : QObject(parent) {
    _thumbTimer.setSingleShot(true);
    connect(&_thumbTimer, &QTimer::timeout, this, [this] { _setScrollbarVisible(false); });
    setStore(&SelectedLanguages::instance());
}

void SubtitleDialogState::setStore(SelectedLanguages* store) {
    if (store == _store)
        return;
    // The old store must stop triggering rowsChanged once it has been replaced.
    disconnect(_storeConnection);
    _store = store;
    if (_store)
        _storeConnection = connect(_store, &SelectedLanguages::languagesChanged, this,
                                   &SubtitleDialogState::rowsChanged);
    emit storeChanged();
    emit rowsChanged();
}

bool SubtitleDialogState::listEmpty() const {
    return !_store || _store->state().isEmpty();
}

QVariantList SubtitleDialogState::rows() const {
    if (listEmpty())
        return {};
    QVariantList rows{OFF_LANGUAGE.toVariantMap()};
    // A track or subtitle file of the entry (a code with a colon, "track:2") is marked in its
    // own section of the menu, not among the languages.
    const bool languageMarked = _selectedLanguage.language_code != offCode &&
                                !_selectedLanguage.language_code.contains(QLatin1Char(':'));
    // Added whether or not the search matched it, so the marked language stays in view while other
    // results are listed.
    if (languageMarked)
        rows.append(_selectedLanguage.toVariantMap());
    for (const SubtitleLanguage& language : _store->state()) {
        // The marked language already stands near the top and would otherwise appear twice.
        if (!languageMarked || language.language_code != _selectedLanguage.language_code)
            rows.append(language.toVariantMap());
    }
    return rows;
}

void SubtitleDialogState::open(const QVariantMap& languageInUse, const QString& searchText) {
    const SubtitleLanguage language = SubtitleLanguage::fromVariantMap(languageInUse);
    // Swapping in the constant makes "off" entries compare equal in _setSelected, whatever else
    // their maps hold.
    _setSelected(language.language_code == offCode ? OFF_LANGUAGE : language);
    const QString trimmed = searchText.trimmed();
    // Only the text is taken over here; the store is not searched until updateQuery.
    if (trimmed != _query) {
        _query = trimmed;
        emit queryChanged();
    }
}

void SubtitleDialogState::updateQuery(const QString& searchText) {
    _query = searchText.trimmed();
    emit queryChanged();
    if (_store)
        _store->searchLanguages(_query);
}

void SubtitleDialogState::mark(const QVariantMap& language) {
    const SubtitleLanguage tapped = SubtitleLanguage::fromVariantMap(language);
    _setSelected(tapped.language_code == offCode ? OFF_LANGUAGE : tapped);
}

void SubtitleDialogState::_setSelected(const SubtitleLanguage& language) {
    if (language == _selectedLanguage)
        return;
    _selectedLanguage = language;
    emit selectedLanguageChanged();
    emit rowsChanged();
}

void SubtitleDialogState::showScrollbar() {
    _setScrollbarVisible(true);
    // Starting a running timer restarts it, so continued scrolling keeps putting off the hiding.
    _thumbTimer.start(Timing::current().scrollbarHide);
}

void SubtitleDialogState::close() {
    _thumbTimer.stop();
    _setScrollbarVisible(false);
}

void SubtitleDialogState::_setScrollbarVisible(bool visible) {
    if (visible == _scrollbarVisible)
        return;
    _scrollbarVisible = visible;
    emit scrollbarVisibleChanged();
}
