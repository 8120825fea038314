#pragma once

#include "SubtitleLanguage.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The caption languages: fetched from the service once, cached under "subtitle_languages", and
// published either in display order (flagged languages first) or as a search result.
class SelectedLanguages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The published list, one map per language with the five JSON member names as keys.
    Q_PROPERTY(QVariantList languages READ languages NOTIFY languagesChanged)

public:
    // Starts loadLanguages without waiting for it. The application uses instance(); tests may
    // make stores of their own.
    // The parent is required: a default constructor would let QML make a second instance.
    explicit SelectedLanguages(QObject* parent);

    static SelectedLanguages& instance();
    static SelectedLanguages* create(QQmlEngine*, QJSEngine*);

    // The published value: the display list or the latest search result.
    const QList<SubtitleLanguage>& state() const { return _state; }
    // Every known language sorted by English name.
    const QList<SubtitleLanguage>& allLanguages() const { return _allLanguages; }
    QVariantList languages() const;

    // Fills the full list from the cache, or from the service when the cache is empty, then
    // publishes the display list; a load while the service is being asked waits for that answer.
    // Never raises; failures are logged and change nothing.
    QCoro::Task<void> loadLanguages();
    QCoro::Task<void> saveLanguages(QList<SubtitleLanguage> list);
    Q_INVOKABLE void deselectAllLanguages();
    Q_INVOKABLE void searchLanguages(const QString& query);

signals:
    void languagesChanged();
    // The request to the service has been answered (or failed) and its list published.
    void fetchSettled();

private:
    QList<SubtitleLanguage> _buildLanguageList() const;
    void _publish(QList<SubtitleLanguage> languages);

    QList<SubtitleLanguage> _allLanguages;
    QList<SubtitleLanguage> _state;
    bool _fetchInFlight = false;
};
