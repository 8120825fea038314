/*
 * Keeps two lists: _allLanguages, the full set from the cache or the service, and _state, the part
 * or ordering of it that is on show. Loading fills the first and publishes a reordered copy; a
 * search filters the first and replaces only the second, so clearing the query brings everything
 * back. Each change of _state goes through _publish, whose signal tells listeners to read it
 * again.
 */
#include "SelectedLanguages.h"

#include "AppError.h"
#include "LanguageListJson.h"
#include "LanguageSupportApi.h"
#include "PreferencesStore.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>
#include <QPointer>
#include <QQmlEngine>
#include <algorithm>

namespace {

const QString cacheKey = QStringLiteral("subtitle_languages");

// By UTF-16 code units, so capitals come before small letters.
void sortByEnglishName(QList<SubtitleLanguage>& languages) {
    // Stable, so languages with the same English name keep the order they arrived in.
    std::stable_sort(languages.begin(), languages.end(),
                     [](const SubtitleLanguage& a, const SubtitleLanguage& b) {
                         return QString::compare(a.language_name_en, b.language_name_en,
                                                 Qt::CaseSensitive) < 0;
                     });
}

} // namespace

// With a cached list the load never suspends, so it has published before the constructor returns
// and before anyone can connect to languagesChanged. Listeners must therefore read state() once
// themselves.
SelectedLanguages::SelectedLanguages(QObject* parent) : QObject(parent) {
    loadLanguages();
}

SelectedLanguages& SelectedLanguages::instance() {
    static SelectedLanguages* store = new SelectedLanguages(nullptr);
    return *store;
}

SelectedLanguages* SelectedLanguages::create(QQmlEngine*, QJSEngine*) {
    // Without this the QML engine could take the shared object for its own and delete it.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

QVariantList SelectedLanguages::languages() const {
    QVariantList list;
    list.reserve(_state.size());
    for (const SubtitleLanguage& language : _state)
        list.append(language.toVariantMap());
    return list;
}

QCoro::Task<void> SelectedLanguages::loadLanguages() {
    // Becomes null if the store is destroyed during an await; tested before the lists are assigned
    // and before the flag is cleared.
    const QPointer<SelectedLanguages> self(this);
    bool fetching = false;
    try {
        QList<SubtitleLanguage> languages;
        const QStringList cached =
            PreferencesStore::instance().getStringList(cacheKey).value_or(QStringList());
        if (!cached.isEmpty()) {
            languages = LanguageListJson::fromCache(cached);
            Log::line(QStringLiteral("Loaded languages from local storage"));
        } else if (_fetchInFlight) {
            // The store's own load and the player's preload at a first opening: one request
            // serves both, and publishes for both.
            co_await qCoro(this, &SelectedLanguages::fetchSettled);
            co_return;
        } else {
            // The local flag marks the call that made the request; only that one ends it below.
            fetching = _fetchInFlight = true;
            languages = co_await LanguageSupportApi().fetchLanguagesFromApi();
            co_await saveLanguages(languages);
            Log::line(QStringLiteral("Fetched and saved languages from API"));
        }
        sortByEnglishName(languages);
        if (!self)
            co_return;
        _allLanguages = languages;
        _publish(_buildLanguageList());
    } catch (...) {
        Log::line(QStringLiteral("Failed to load languages: ") + describeCurrentError());
    }
    // Reached after a failure too; otherwise _fetchInFlight would stay set and later loads with an
    // empty cache would wait for a signal that never comes.
    if (fetching && self) {
        _fetchInFlight = false;
        emit fetchSettled();
    }
}

QCoro::Task<void> SelectedLanguages::saveLanguages(QList<SubtitleLanguage> list) {
    PreferencesStore& store = PreferencesStore::instance();
    store.setStringList(cacheKey, LanguageListJson::cacheTexts(list));
    auto writing = store.written();
    if (!co_await writing)
        throw AppError(QStringLiteral("Could not write the preferences store at ") +
                       store.filePath());
}

void SelectedLanguages::deselectAllLanguages() {
    for (SubtitleLanguage& language : _allLanguages) {
        language.selected = false;
        language.isCaption = false;
    }
    _publish(_buildLanguageList());
    saveLanguages(_allLanguages);
}

void SelectedLanguages::searchLanguages(const QString& query) {
    if (query.isEmpty()) {
        _publish(_buildLanguageList());
        return;
    }
    // Both sides are lowered, so "EN" finds the code "en" and also "French", which contains "en".
    const QString needle = query.toLower();
    QList<SubtitleLanguage> found;
    for (const SubtitleLanguage& language : _allLanguages) {
        if (language.language_name_en.toLower().contains(needle) ||
            language.language_code.toLower().contains(needle))
            found.append(language);
    }
    sortByEnglishName(found);
    _publish(found);
}

QList<SubtitleLanguage> SelectedLanguages::_buildLanguageList() const {
    QList<SubtitleLanguage> flagged;
    QList<SubtitleLanguage> others;
    // With French selected among Dutch, English and French, the result is French, Dutch, English.
    for (const SubtitleLanguage& language : _allLanguages)
        (language.selected || language.isCaption ? flagged : others).append(language);
    sortByEnglishName(flagged);
    sortByEnglishName(others);
    return flagged + others;
}

void SelectedLanguages::_publish(QList<SubtitleLanguage> languages) {
    _state = std::move(languages);
    emit languagesChanged();
}
