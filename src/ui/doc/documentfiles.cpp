// DocumentManager and the files of its documents on disk: the lock and
// change watch of each document (its FileGuard), the backup and the lock
// check when it is written, and the check for changes by other programs
// when a window is activated.

#include "ui/doc/documentmanager.h"

#include "core/doc/signaltable.h"
#include "core/doc/signaltablefile.h"
#include "core/doc/tablefiles.h"
#include "core/settings/appsettings.h"
#include "core/text/backupfile.h"
#include "ui/common/dialogs.h"
#include "ui/common/filechangewatch.h"
#include "ui/common/fileguard.h"
#include "ui/doc/documentwindow.h"
#include "ui/doc/tabledocument.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>

void DocumentManager::setupFileGuards()
{
    connect(m_area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
        emit activeFileNoticeChanged(activeFileNotice());
        if (window)
            checkDocumentOnDiskLater(qobject_cast<DocumentWindow *>(window->widget()));
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            checkDocumentOnDiskLater(activeDocument());
    });
}

void DocumentManager::guardDocumentWindow(DocumentWindow *document)
{
    FileGuard *guard = document->tableDocument()->fileGuard();
    const auto showNotice = [this, document](const QString &notice) {
        document->setFileNotice(notice);
        emit activeFileNoticeChanged(activeFileNotice());
    };
    connect(guard, &FileGuard::noticeChanged, document, showNotice);
    showNotice(guard->notice());
    connect(guard, &FileGuard::changeNotified, this, [this, document] {
        if (document == activeDocument() && QGuiApplication::applicationState() == Qt::ApplicationActive)
            checkDocumentOnDiskLater(document);
    });
}

void DocumentManager::releaseFileLocks()
{
    for (TableDocument *document : tableDocuments())
        document->fileGuard()->release();
}

QString DocumentManager::activeFileNotice() const
{
    const DocumentWindow *document = activeDocument();
    return document ? document->tableDocument()->fileGuard()->notice() : QString();
}

bool DocumentManager::writeDocumentFile(DocumentWindow *document, const QString &target)
{
    return document->tableDocument()->fileGuard()->saveTo(m_dialogParent, target, [&] {
        QString error;
        const auto writeTable = [&](QString *writeError) {
            return SignalTableFile::write(target, document->document(), writeError);
        };
        if (!BackupFile::writeKeeping(target, m_settings.keepBackups, writeTable, &error)) {
            Dialogs::error(m_dialogParent, error);
            return false;
        }
        return true;
    });
}

void DocumentManager::checkDocumentOnDiskLater(DocumentWindow *document)
{
    // After the activation has run its course: a question in the middle of
    // it would activate windows again.
    QTimer::singleShot(0, this,
                       [this, document = QPointer<DocumentWindow>(document)] { checkDocumentOnDisk(document); });
}

void DocumentManager::checkDocumentOnDisk(DocumentWindow *document)
{
    if (!document || m_askingAboutDisk)
        return;
    FileChangeWatch *watch = document->tableDocument()->fileGuard()->changeWatch();
    if (!watch->changedOnDisk())
        return;
    QScopedValueRollback<bool> asking(m_askingAboutDisk, true);
    SignalTable *table = document->document();
    if (FileChangeWatch::askReread(m_dialogParent, watch->file(), table->isModified())) {
        // The question named the file already.
        QString placed, message;
        const auto status = TableFiles::read(
                watch->file(), [this](const QString &name) { return findBoard(name); }, table, &placed, &message);
        watch->acceptCurrent();
        if (status == SignalTableFile::ReadStatus::Ok)
            return;
        Dialogs::error(m_dialogParent, message);
    }
    // The window's content is no longer what the file holds.
    watch->acceptCurrent();
    table->setModified(true);
}
