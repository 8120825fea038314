#pragma once

#include <QObject>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The state of the settings page: the scrollbar thumb shown while the page scrolls, and the
// actions of its rows. Created with the page, dropped with it.
class SettingsTabState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool scrollbarVisible READ scrollbarVisible NOTIFY scrollbarVisibleChanged)
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT)

public:
    explicit SettingsTabState(QObject* parent = nullptr);

    bool scrollbarVisible() const { return _scrollbarVisible; }
    QString appVersion() const { return QStringLiteral("2025-01-12"); }

    // Called on every scroll movement: forces the thumb visible until the page has been still
    // for the hide period.
    Q_INVOKABLE void showScrollbar();
    Q_INVOKABLE void openFeedbackPage();
    Q_INVOKABLE void openContactPage();

signals:
    void scrollbarVisibleChanged();

private:
    void setScrollbarVisible(bool visible);

    bool _scrollbarVisible = false;
    QTimer _hideTimer;
};
