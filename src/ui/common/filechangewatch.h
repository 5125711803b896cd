#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

class QFileSystemWatcher;
class QWidget;

// Notices that the file of a window was changed on disk by another program
// (or another user): the file's size and time are compared with those seen
// when the window last read or wrote it. The system's notification only
// says "look again soon"; network folders do not always send one, so the
// windows also compare whenever they are activated.
class FileChangeWatch : public QObject
{
    Q_OBJECT

public:
    explicit FileChangeWatch(QObject *parent = nullptr);

    // Starts watching file (an empty name stops), taking its current size
    // and time as the window's own.
    void watch(const QString &file);
    // The file as it is now is the window's own (after a save, a reload, or
    // when the user keeps the window's content).
    void acceptCurrent();
    QString file() const { return m_file; }
    // The file's size or time differ from the window's own. A file that is
    // gone is not "changed": there is nothing to read again.
    bool changedOnDisk() const;

    // "Файл FILE изменён другой программой. Перечитать?", with the warning
    // about unsaved changes when the window has some; true for "Да".
    static bool askReread(QWidget *parent, const QString &file, bool unsavedChanges);

signals:
    // The system reported a change; changedOnDisk() decides.
    void notified();

private:
    struct Stamp
    {
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const Stamp &other) const { return size == other.size && modified == other.modified; }
    };
    static Stamp stampOf(const QString &file);
    void rewatch();

    QFileSystemWatcher *m_watcher;
    QString m_file;
    Stamp m_own;
};
