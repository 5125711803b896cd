#include "runninginstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

namespace {

constexpr int kTimeoutMs = 3000;
const char kTaken = 'T';

QString userName()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("USERNAME");
    return name;
}

} // namespace

RunningInstance::RunningInstance(const QString &settingsFile, QObject *parent)
    : QObject(parent), m_server(new QLocalServer(this))
{
    const QString settings = settingsFile.isEmpty() ? QString() : QFileInfo(settingsFile).absoluteFilePath();
    const QByteArray key = (userName() + QLatin1Char('\n') + QDir::cleanPath(settings)).toUtf8();
    m_name = QStringLiteral("ezh-signals-")
            + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &RunningInstance::receive);
}

bool RunningInstance::handOver(const QStringList &files)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(kTimeoutMs))
        return false;
    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    stream << files;
    socket.write(message);
    if (!socket.waitForBytesWritten(kTimeoutMs))
        return false;
    // The answer says the running program has the files; without it this
    // start opens them itself.
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(kTimeoutMs))
            return false;
    }
    return socket.read(1) == QByteArray(1, kTaken);
}

void RunningInstance::listen()
{
    if (m_server->listen(m_name))
        return;
    if (m_server->serverError() != QAbstractSocket::AddressInUseError)
        return;
    QLocalSocket probe;
    probe.connectToServer(m_name);
    if (probe.waitForConnected(kTimeoutMs))
        return; // another program of this user and settings takes the hand-overs
    // What a program that was killed left behind.
    QLocalServer::removeServer(m_name);
    m_server->listen(m_name);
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
