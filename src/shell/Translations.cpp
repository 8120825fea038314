#include "Translations.h"

#include "LocalizationBloc.h"
#include "LocalizationExtension.h"
#include "SupportedLocales.h"
#include "core/Log.h"

#include <QLocale>
#include <QQmlEngine>

Translations::Translations(LocalizationBloc& bloc, QString folder, QObject* parent)
    : QObject(parent), _bloc(bloc), _folder(std::move(folder)) {
    _current = tableFor(SupportedLocales::resolve(bloc.locale()));
    connect(&bloc, &LocalizationBloc::stateChanged, this, [this] { follow(_bloc.locale()); });
}

Translations& Translations::instance() {
    static Translations* translations = new Translations(LocalizationBloc::instance());
    return *translations;
}

Translations* Translations::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

bool Translations::rightToLeft() const {
    return QLocale(resolvedLocale()).textDirection() == Qt::RightToLeft;
}

QVariantMap Translations::texts() const {
    QVariantMap map;
    const QHash<QString, QString> all = _current->translations();
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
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
