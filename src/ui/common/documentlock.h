#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class FileLock;
class QWidget;

// The lock kept on the file of an open document or of the project, so that
// two programs never write over each other: FILE.lock beside the file while
// it is open. FileGuard pairs it with the file's change watch.
class DocumentLock : public QObject
{
    Q_OBJECT

public:
    enum class State {
        NoFile,      // nothing opened or saved yet
        Locked,      // ours
        ReadOnly,    // another program holds it; the user chose to read only
        WithoutLock, // the folder does not let us make a lock file
    };

    explicit DocumentLock(QObject *parent = nullptr);
    ~DocumentLock() override;

    // Takes the lock of a file about to be opened. When another program
    // holds it, asks whether to open the file read-only; false when the
    // user cancels (nothing changes then).
    bool open(QWidget *dialogParent, const QString &file);
    // Runs write, which writes target, under the lock of target. Writing
    // over a file opened read-only, or over a file another program holds, is
    // refused with a message that names the holder. When write succeeds the window keeps the lock
    // of target (and lets go of its old file's); otherwise the old lock stays.
    bool saveTo(QWidget *dialogParent, const QString &target, const std::function<bool()> &write);
    // Lets go of the file (another project started).
    void release();

    State state() const { return m_state; }
    bool isReadOnly() const { return m_state == State::ReadOnly; }
    QString file() const { return m_file; }
    // Whether this is the lock of file (the same file under any spelling).
    bool isFor(const QString &file) const;
    // What the status bar and the window's toolbar say about the state,
    // naming what holds a file opened read-only; empty when the lock is
    // ours or there is no file.
    QString notice() const;

signals:
    void stateChanged();

private:
    enum class Outcome { Taken, HeldByOther, Impossible };
    // On HeldByOther, *holder says what holds the file: another window or
    // copy of this program, or the process and computer of the lock.
    Outcome take(const QString &file, std::unique_ptr<FileLock> *lock, QString *error, QString *holder) const;
    void setState(State state, const QString &file, std::unique_ptr<FileLock> lock);

    std::unique_ptr<FileLock> m_lock;
    QString m_file;
    QString m_holder; // what holds a file opened read-only
    State m_state = State::NoFile;
};
