#pragma once

#include "BaseAPI.h"
#include "SubtitleLanguage.h"

#include <QList>

// Asks the languages service which caption languages it offers.
class LanguageSupportApi : public BaseAPI {
public:
    // The languages in the reply's order. Raises on a status other than 200, a transport failure,
    // a reply that is not a JSON array, or an element that is not a language.
    QCoro::Task<QList<SubtitleLanguage>> fetchLanguagesFromApi() const;
};
