#pragma once

#include <QLockFile>
#include <QObject>
#include <QStringList>

class QLocalServer;

// One Velo per user: a later start hands its files to the running one over a local socket
// instead of opening a second window and a second writer of the library. The running one holds a
// lock file for its whole run, so starts at the same moment, or a running window that does not
// answer (stopped, busy), never lead to a second window.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `name` is the socket's name; by default one per user.
    explicit SingleInstance(QString name = defaultName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString defaultName();

    enum class Start {
        Run,         // this process is the one instance and listens for later starts
        HandedOver,  // a running instance took the files; this process should end
        Unanswered,  // an instance runs but did not take the files in time
        TooManyFiles // an instance runs, and the files do not fit into one message for it
    };
    // Becomes the one instance, or hands `paths` to the one that runs.
    Start start(const QStringList& paths);

    // Gives `paths` (possibly none) to a running instance; true when one took them, and this
    // process should then end. False, without trying, when they do not fit into one message.
    bool handOver(const QStringList& paths) const;
    // Becomes the running instance; false (with the reason logged) when the socket cannot be made.
    bool listen();

signals:
    // A later start handed these files over (none when it was started without files).
    void filesReceived(const QStringList& paths);

private:
    void acceptConnections();
    bool handOverMessage(const QByteArray& message) const;

    QString _name;
    QLockFile _lock;
    QLocalServer* _server = nullptr;
};
