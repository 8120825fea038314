#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Holds the screen saver and display sleep off while `active` (a video playing). The one place
// that speaks to the operating system about it: the freedesktop ScreenSaver interface over the
// session D-Bus on Linux, SetThreadExecutionState on Windows.
class ScreenSaverInhibitor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)

public:
    explicit ScreenSaverInhibitor(QObject* parent = nullptr);
    ~ScreenSaverInhibitor() override;

    bool isActive() const { return _active; }
    void setActive(bool active);

signals:
    void activeChanged();

private:
    void hold();
    void release();

    bool _active = false;
    // The D-Bus cookie of the hold, once granted.
    quint32 _cookie = 0;
    bool _holdPending = false;
};
