/*
 * Tells whether a file differs from a remembered stamp of its size and time. watch() and
 * acceptCurrent() take the stamp; changedOnDisk() reads the file's state afresh and compares. The
 * system watcher takes no part in that verdict, it only causes notified().
 */
#include "ui/common/filechangewatch.h"

#include "ui/common/dialogs.h"

#include <QFileInfo>
#include <QFileSystemWatcher>

FileChangeWatch::FileChangeWatch(QObject *parent)
    : QObject(parent),
      m_watcher(new QFileSystemWatcher(this))
{
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        // A save by replacement (ours or another program's) ends the
        // system's watch of the old file: watch the new one.
        rewatch();
        emit notified();
    });
}

bool FileChangeWatch::askReread(QWidget *parent, const QString &file, bool unsavedChanges)
{
    QString text = QStringLiteral("Файл %1 изменён другой программой. Перечитать?").arg(file);
    if (unsavedChanges)
        text += QStringLiteral("\nНесохранённые изменения будут потеряны.");
    return Dialogs::askYesNo(parent, text);
}

void FileChangeWatch::watch(const QString &file)
{
    // removePaths() prints a warning when given an empty list.
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    m_file = file;
    acceptCurrent();
}

void FileChangeWatch::acceptCurrent()
{
    m_own = stampOf(m_file);
    rewatch();
}

bool FileChangeWatch::changedOnDisk() const
{
    if (m_file.isEmpty())
        return false;
    const Stamp now = stampOf(m_file);
    // A missing file has size -1 and is not reported. One that appears after the stamp was taken
    // without it is: even an empty file has size 0 against -1.
    return now.size >= 0 && !(now == m_own);
}

FileChangeWatch::Stamp FileChangeWatch::stampOf(const QString &file)
{
    Stamp stamp;
    const QFileInfo info(file);
    if (!file.isEmpty() && info.isFile()) {
        stamp.size = info.size();
        stamp.modified = info.lastModified();
    }
    return stamp;
}

void FileChangeWatch::rewatch()
{
    // The watcher drops a path whose file was removed or replaced, so the path is added again only
    // when it is no longer listed and a file stands there.
    if (!m_file.isEmpty() && !m_watcher->files().contains(m_file) && QFileInfo(m_file).isFile())
        m_watcher->addPath(m_file);
}
