#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

// One window program per user and settings file: a start with files while
// such a program runs hands the files over to it (a local socket named
// after the user and the settings file) and ends.
class RunningInstance : public QObject
{
    Q_OBJECT

public:
    explicit RunningInstance(const QString &settingsFile, QObject *parent = nullptr);

    // Sends files to the running program; true when it took them.
    bool handOver(const QStringList &files);
    // Takes the hand-overs of later starts, unless another program of the
    // same user and settings listens already (then nothing happens).
    void listen();

    QString serverName() const { return m_name; }

signals:
    void filesReceived(const QStringList &files);

private:
    void receive();

    QString m_name;
    QLocalServer *m_server;
};
