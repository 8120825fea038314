#include "PreferencesStore.h"

#include "AppFolders.h"

#include <QDir>
#include <QQmlEngine>

PreferencesStore& PreferencesStore::instance() {
    static PreferencesStore* store = new PreferencesStore;
    return *store;
}

PreferencesStore* PreferencesStore::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

PreferencesStore::PreferencesStore() {
    open();
}

void PreferencesStore::open() {
    const QString folder = AppFolders::configFolder();
    _settings = std::make_unique<QSettings>(
        QDir(folder).filePath(QStringLiteral("preferences.ini")), QSettings::IniFormat);
    const bool ready = !folder.isEmpty() && QDir().mkpath(folder) &&
                       _settings->status() == QSettings::NoError && _settings->isWritable();
    if (ready != _ready) {
        _ready = ready;
        emit readyChanged();
    }
}

void PreferencesStore::reopen() {
    _settings->sync();
    open();
}

QString PreferencesStore::filePath() const {
    return _settings->fileName();
}

std::optional<QString> PreferencesStore::getString(const QString& key) const {
    const QVariant value = _settings->value(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

void PreferencesStore::setString(const QString& key, const QString& value) {
    if (_ready)
        _settings->setValue(key, value);
}

std::optional<QStringList> PreferencesStore::getStringList(const QString& key) const {
    const QVariant value = _settings->value(key);
    if (!value.isValid())
        return std::nullopt;
    // INI files store a one-item list as a plain text.
    if (value.typeId() == QMetaType::QString)
        return QStringList{value.toString()};
    return value.toStringList();
}

void PreferencesStore::setStringList(const QString& key, const QStringList& value) {
    if (_ready)
        _settings->setValue(key, value);
}

bool PreferencesStore::contains(const QString& key) const {
    return _settings->contains(key);
}

void PreferencesStore::remove(const QString& key) {
    _settings->remove(key);
}

QStringList PreferencesStore::keys() const {
    return _settings->allKeys();
}

bool PreferencesStore::flush() {
    _settings->sync();
    return _settings->status() == QSettings::NoError;
}
