#pragma once

#include <QObject>
#include <QSettings>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class QQmlEngine;
class QJSEngine;

// The persistent key-value preferences store: "preferences.ini" (QSettings, IniFormat) in the
// application config folder. One process-wide instance; writes go to memory at once and reach the
// file without blocking the caller.
class PreferencesStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool ready READ isReady NOTIFY readyChanged)

public:
    static PreferencesStore& instance();
    static PreferencesStore* create(QQmlEngine*, QJSEngine*);

    // True once the file was opened (or created) and can be written.
    bool isReady() const { return _ready; }

    std::optional<QString> getString(const QString& key) const;
    void setString(const QString& key, const QString& value);
    std::optional<QStringList> getStringList(const QString& key) const;
    void setStringList(const QString& key, const QStringList& value);
    bool contains(const QString& key) const;
    void remove(const QString& key);
    QStringList keys() const;
    // Writes pending changes to the file now; false when the file could not be written.
    bool flush();

    QString filePath() const;
    // Drops the in-memory view and opens the file of the current config folder again; tests use it
    // after pointing HOME at a new folder.
    void reopen();

signals:
    void readyChanged();

private:
    PreferencesStore();
    void open();

    std::unique_ptr<QSettings> _settings;
    bool _ready = false;
};
