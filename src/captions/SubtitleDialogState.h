#pragma once

#include "SubtitleLanguage.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class SelectedLanguages;

// The subtitle language menu's state: the marked entry, the trimmed query and the rows built from
// the languages store's published list ("Off" first, then the marked language, then the rest).
class SubtitleDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Defaults to the application's store.
    Q_PROPERTY(SelectedLanguages* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QVariantMap selectedLanguage READ selectedLanguage NOTIFY selectedLanguageChanged)
    Q_PROPERTY(QString selectedCode READ selectedCode NOTIFY selectedLanguageChanged)
    Q_PROPERTY(QString query READ query NOTIFY queryChanged)
    // One map per row, the "Off" entry first; none while the published list is empty.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(bool listEmpty READ listEmpty NOTIFY rowsChanged)
    Q_PROPERTY(bool scrollbarVisible READ scrollbarVisible NOTIFY scrollbarVisibleChanged)

public:
    explicit SubtitleDialogState(QObject* parent = nullptr);

    SelectedLanguages* store() const { return _store; }
    void setStore(SelectedLanguages* store);

    QVariantMap selectedLanguage() const { return _selectedLanguage.toVariantMap(); }
    QString selectedCode() const { return _selectedLanguage.language_code; }
    QString query() const { return _query; }
    QVariantList rows() const;
    bool listEmpty() const;
    bool scrollbarVisible() const { return _scrollbarVisible; }

    // Opening: the language in use is marked and the query taken from the search field as it is.
    Q_INVOKABLE void open(const QVariantMap& languageInUse, const QString& searchText);
    // Every edit of the search field, the clear button included (with "").
    Q_INVOKABLE void updateQuery(const QString& searchText);
    // A tapped row; a code "off" marks OFF_LANGUAGE.
    Q_INVOKABLE void mark(const QVariantMap& language);
    // The list moved: the thumb shows until it has been still for a while.
    Q_INVOKABLE void showScrollbar();
    // Closing hides the thumb and stops its timer.
    Q_INVOKABLE void close();

signals:
    void storeChanged();
    void selectedLanguageChanged();
    void queryChanged();
    void rowsChanged();
    void scrollbarVisibleChanged();

private:
    void _setSelected(const SubtitleLanguage& language);
    void _setScrollbarVisible(bool visible);

    QPointer<SelectedLanguages> _store;
    QMetaObject::Connection _storeConnection;
    SubtitleLanguage _selectedLanguage = OFF_LANGUAGE;
    QString _query;
    bool _scrollbarVisible = false;
    QTimer _thumbTimer;
};
