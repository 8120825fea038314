#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <deque>

class QQmlEngine;
class QJSEngine;

// Messages at the bottom of the window. Snack bars wait in one queue and show one after the
// other; a toast replaces the toast on screen. The host view in the main window binds to the
// current message.
class SnackBarHelper : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool showing READ showing NOTIFY currentChanged)
    Q_PROPERTY(QString icon READ icon NOTIFY currentChanged)
    Q_PROPERTY(QString message READ message NOTIFY currentChanged)
    Q_PROPERTY(QColor background READ background NOTIFY currentChanged)
    Q_PROPERTY(QString toastMessage READ toastMessage NOTIFY toastChanged)

public:
    explicit SnackBarHelper(QObject* parent = nullptr);

    static SnackBarHelper& instance();
    static SnackBarHelper* create(QQmlEngine*, QJSEngine*);

    // icon: "error", "info", "delete" or "" (plain); durationMs < 0 = the snack bar period (3 s);
    // an invalid background = black at 87 % opacity.
    Q_INVOKABLE void showCustomSnackBar(const QString& icon, const QString& message,
                                        int durationMs = -1, const QColor& background = QColor());
    Q_INVOKABLE void showToast(const QString& message);

    bool showing() const { return _showing; }
    QString icon() const { return _current.icon; }
    QString message() const { return _current.message; }
    QColor background() const { return _current.background; }
    QString toastMessage() const { return _toastMessage; }
    int pending() const { return static_cast<int>(_queue.size()); }

signals:
    // Emitted when a message starts showing.
    void shown(const QString& message);
    void currentChanged();
    void toastChanged();

private:
    struct Entry {
        QString icon;
        QString message;
        int durationMs = 0;
        QColor background;
    };

    void showNext();

    std::deque<Entry> _queue;
    Entry _current;
    bool _showing = false;
    QTimer _timer;
    QString _toastMessage;
    QTimer _toastTimer;
};
