#include "Tr.h"

#include "Translations.h"

#include <QQmlEngine>

Tr::Tr() {
    connect(&Translations::instance(), &Translations::changed, this, [this] {
        ++_revision;
        emit changed();
    });
}

Tr* Tr::create(QQmlEngine* engine, QJSEngine*) {
    auto* tr = new Tr;
    // Reading revision makes the calling binding follow language changes.
    tr->_t = engine
                 ->evaluate(QStringLiteral("(function (tr) { return function (key) { void "
                                           "tr.revision; return tr.translate(key) } })"))
                 .call(QJSValueList{engine->newQObject(tr)});
    return tr;
}

QString Tr::locale() const {
    return Translations::instance().resolvedLocale();
}

bool Tr::rightToLeft() const {
    return Translations::instance().rightToLeft();
}

QString Tr::translate(const QString& key) const {
    return Translations::instance().t(key);
}
