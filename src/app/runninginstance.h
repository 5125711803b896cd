#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QLocalServer;
class QLocalSocket;

// One window program per user and settings file: a start with files while
// such a program runs hands the files over to it (a local socket named
// after the settings file, where only the user reaches it) and ends.
class RunningInstance : public QObject
{
    Q_OBJECT

public:
    // Whether the program at the other end of a connection may get files.
    using PeerCheck = std::function<bool(const QLocalSocket &)>;

    enum class HandOver {
        Taken,     // the running program has the files
        NotTaken,  // nobody listens, or the listener gave no answer in time
        OtherUser, // the listener belongs to another user: it got nothing
    };

    explicit RunningInstance(const QString &settingsFile, PeerCheck peerCheck = defaultPeerCheck(),
                             QObject *parent = nullptr);

    // Sends files to the running program of this user.
    HandOver handOver(const QStringList &files);
    // Takes the hand-overs of later starts, unless another program of the
    // same user and settings listens already (then nothing happens). A
    // stale socket, or one of another user, gives way.
    void listen();

    // Empty when there is no place for the socket only this user reaches:
    // then files are neither handed over nor taken.
    QString serverName() const { return m_name; }

    static PeerCheck defaultPeerCheck();

signals:
    void filesReceived(const QStringList &files);

private:
    bool reachesOwnProgram();
    void receive();

    QString m_name;
    PeerCheck m_peerCheck;
    QLocalServer *m_server;
};
