#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class DocumentLock;
class FileChangeWatch;
class QWidget;

// The pair that keeps the file of an open document or of the project
// safe: its lock (FILE.lock beside it, so that two programs never write
// over each other) and the watch that notices another program changing it.
// Both follow the file as it is opened, read, saved under a new name or
// let go.
class FileGuard : public QObject
{
    Q_OBJECT

public:
    explicit FileGuard(QObject *parent = nullptr);
    ~FileGuard() override;

    // The lock of a file about to be opened, taken before anything is read.
    // When another program holds the file, asks whether to open it
    // read-only; nullptr when the user would not.
    static std::unique_ptr<DocumentLock> lockFile(QWidget *dialogParent, const QString &file);
    // Makes lock the file's lock; the one before lets go of its file.
    void setLock(std::unique_ptr<DocumentLock> lock);
    // The file as it is now is what the owner holds (after a read or a
    // write): the watch follows it from here on.
    void watch(const QString &file);
    // Runs write, which writes target, under the lock of target
    // (DocumentLock::saveTo); once written, target is the watched file.
    bool saveTo(QWidget *dialogParent, const QString &target, const std::function<bool()> &write);
    // Lets go of the file's lock, for a program that is ending.
    void release();

    // Another program holds the file; the user chose to read only.
    bool isReadOnly() const;
    // Whether the lock is the lock of file (under any spelling).
    bool isLockFor(const QString &file) const;
    // The line about the lock that the window shows; empty when the lock
    // is ours or there is no file.
    QString notice() const;
    FileChangeWatch *changeWatch() const { return m_watch; }

signals:
    // The lock's state and so its notice changed.
    void noticeChanged(const QString &notice);
    // The system reported a change of the file; changeWatch() decides.
    void changeNotified();

private:
    std::unique_ptr<DocumentLock> m_lock;
    FileChangeWatch *m_watch;
};
