#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;
class SignalTable;

// The recovery copies of one running process: a folder of its own under
// the recovery folder, locked while the process lives. Another process
// takes the folder over only once this one has ended without removing it
// (see AbandonedSessions). The folder and its lock are made on the first
// write, so a run that never writes a copy leaves nothing behind.
class RecoverySession
{
public:
    explicit RecoverySession(const QString &root);
    // Drops the lock. The copies stay, as they would after a crash, and will
    // be offered at the next start; only an empty folder goes.
    ~RecoverySession();

    RecoverySession(const RecoverySession &) = delete;
    RecoverySession &operator=(const RecoverySession &) = delete;

    // Writes (replaces) the copy named key (letters, digits, '-' and '_'):
    // the table's .st content and its sidecar, see RecoveryEntry::save.
    // False with *error naming the file or folder.
    bool write(const QString &key, const SignalTable &table, const QString &title, QString *error);
    // Removes the copy named key, if there is one.
    void remove(const QString &key);
    // The keys of the copies held now.
    QStringList keys() const;
    // Removes every copy, the folder and its lock: the end of a normal run.
    void removeAll();

    // The session folder; empty until the first write.
    QString folder() const { return m_folder; }
    // Where the copy named key is (or would be) written.
    QString contentPath(const QString &key) const;

private:
    bool open(QString *error);
    void close(bool removeCopies);

    QString m_root;
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QSet<QString> m_keys;
};
