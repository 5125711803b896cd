#include "app/runninginstance.h"

#include "app/privatesocket.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace {

// A running program answers at once; one that does not within this time
// is busy or hung, and the files open in the new start instead.
constexpr int kAnswerMs = 1000;
const char kTaken = 'T';

int remainingMs(const QDeadlineTimer &deadline)
{
    return int(deadline.remainingTime());
}

} // namespace

RunningInstance::RunningInstance(const QString &settingsFile, PeerCheck peerCheck, QObject *parent)
    : QObject(parent),
      m_peerCheck(std::move(peerCheck)),
      m_server(new QLocalServer(this))
{
    const QString settings = settingsFile.isEmpty() ? QString() : QFileInfo(settingsFile).absoluteFilePath();
    const QByteArray key = QDir::cleanPath(settings).toUtf8();
    m_name = PrivateSocket::serverName(
            QStringLiteral("ezh-signals-")
            + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16)));
    // On Windows this keeps the pipe to this user; on Linux the socket file
    // gets mode 0700 on top of its folder's.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &RunningInstance::receive);
}

RunningInstance::PeerCheck RunningInstance::defaultPeerCheck()
{
    return &PrivateSocket::peerIsThisUser;
}

RunningInstance::HandOver RunningInstance::handOver(const QStringList &files)
{
    if (m_name.isEmpty())
        return HandOver::NotTaken;
    const QDeadlineTimer deadline(kAnswerMs);
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(remainingMs(deadline)))
        return HandOver::NotTaken;
    if (!m_peerCheck(socket)) {
        socket.abort();
        return HandOver::OtherUser;
    }
    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    stream << files;
    socket.write(message);
    if (!socket.waitForBytesWritten(remainingMs(deadline)))
        return HandOver::NotTaken;
    // The answer says the running program has the files; without it this
    // start opens them itself.
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(remainingMs(deadline)))
            return HandOver::NotTaken;
    }
    return socket.read(1) == QByteArray(1, kTaken) ? HandOver::Taken : HandOver::NotTaken;
}

void RunningInstance::listen()
{
    if (m_name.isEmpty() || reachesOwnProgram())
        return;
    // What a program that was killed left behind, or a socket of someone
    // else: the name is this program's now.
    QLocalServer::removeServer(m_name);
    m_server->listen(m_name);
}

bool RunningInstance::reachesOwnProgram()
{
    QLocalSocket probe;
    probe.connectToServer(m_name);
    return probe.waitForConnected(kAnswerMs) && m_peerCheck(probe);
}

void RunningInstance::receive()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QDataStream stream(socket);
            stream.startTransaction();
            QStringList files;
            stream >> files;
            if (!stream.commitTransaction())
                return; // the rest is still on its way
            socket->write(QByteArray(1, kTaken));
            socket->flush();
            emit filesReceived(files);
        });
    }
}
