#include "Translations.h"

#include "LocalizationBloc.h"
#include "LocalizationExtension.h"
#include "Log.h"
#include "SupportedLocales.h"

#include <QLocale>

Translations::Translations(LocalizationBloc& bloc, QString folder, QObject* parent)
    : QObject(parent), _bloc(bloc), _folder(std::move(folder)) {
    _current = tableFor(SupportedLocales::resolve(bloc.locale()));
    connect(&bloc, &LocalizationBloc::stateChanged, this, [this] { follow(_bloc.locale()); });
}

Translations& Translations::instance() {
    static Translations* translations = new Translations(LocalizationBloc::instance());
    return *translations;
}

bool Translations::rightToLeft() const {
    return QLocale(resolvedLocale()).textDirection() == Qt::RightToLeft;
}

QString Translations::t(const QString& key) const {
    return translate(_current, key);
}

void Translations::follow(const QString& wanted) {
    const QString resolved = SupportedLocales::resolve(wanted);
    if (resolved == _current->locale())
        return;
    _current = tableFor(resolved);
    emit changed();
}

AppLocalizations* Translations::tableFor(const QString& resolved) {
    auto found = _tables.find(resolved);
    if (found != _tables.end())
        return found->second.get();
    auto table = std::make_unique<AppLocalizations>(resolved, _folder);
    if (!table->load())
        Log::line(QStringLiteral("Could not read the translation file of ") + resolved);
    return _tables.emplace(resolved, std::move(table)).first->second.get();
}
