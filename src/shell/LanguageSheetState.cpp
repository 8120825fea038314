#include "LanguageSheetState.h"

LanguageSheetState::LanguageSheetState(QObject* parent)
    : QObject(parent), _entries(LanguageList::all()) {}

void LanguageSheetState::setQuery(const QString& query) {
    if (query == _query)
        return;
    _query = query;
    _entries = LanguageList::filter(LanguageList::all(), query);
    emit queryChanged();
}

void LanguageSheetState::clear() {
    setQuery(QString());
}
