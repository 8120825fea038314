#pragma once

#include <QList>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The simulated progress of a caption job, shown while the service reports none: a fast timer
// steps it towards 1.0 over about two minutes, and a one-second ticker measures the same time
// against the job's estimated length. Both write the shown value.
class CaptionProgress : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A caption job owns its progress")
    // 0.0 to 1.0, what the generating banner shows.
    Q_PROPERTY(double value READ value NOTIFY valueChanged)

public:
    static constexpr double step = 0.001667;
    static constexpr int estimatedSeconds = 120;

    explicit CaptionProgress(QObject* parent);

    double value() const { return _progressNotifier; }
    double progress() const { return _progress; }

    // Back to 0.0 (both the progress and the shown value).
    void reset();
    // Starts a stepping timer (an earlier one keeps running) and restarts the ticker.
    void start();
    // Jumps to 1.0.
    void complete();
    void setValue(double value);
    void stopTicker();
    // The screen is gone: every timer stops.
    void end();

signals:
    void valueChanged();
    // A stepping timer brought the progress to 1.0.
    void ranOut();

private:
    void stepTick(QTimer* timer);
    void tickerTick();

    double _progress = 0.0;
    double _progressNotifier = 0.0;
    QList<QTimer*> _progressTimers;
    QTimer _progressTickTimer;
    int _ticks = 0;
};
