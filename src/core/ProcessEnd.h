#pragma once

#include <QObject>

class QProcess;

// One signal for both ways a child process's run ends: it finished, or it could not be started
// (which Qt may report only after start() returned, and then without finished()). QProcess's own
// stateChanged cannot be awaited: its private tag argument arrives as a null reference.
class ProcessEnd : public QObject {
    Q_OBJECT

public:
    explicit ProcessEnd(QProcess& process);

signals:
    void ended();
};
