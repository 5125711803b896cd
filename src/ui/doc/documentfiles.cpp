// DocumentManager and the files of its documents on disk: the lock and
// change watch of each document (its FileGuard), the backup and the lock
// check when it is written, and the check for changes by other programs
// when a document's window is activated.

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
        if (TableDocument *document = documentOfWindow(window))
            checkDocumentOnDiskLater(document);
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            checkDocumentOnDiskLater(activeDocument());
    });
}

void DocumentManager::guardDocument(TableDocument *document)
{
    FileGuard *guard = document->fileGuard();
    DocumentWindow *view = windowOf(document);
    const auto showNotice = [this, view](const QString &notice) {
        view->setFileNotice(notice);
        emit activeFileNoticeChanged(activeFileNotice());
    };
    connect(guard, &FileGuard::noticeChanged, view, showNotice);
    showNotice(guard->notice());
    connect(guard, &FileGuard::changeNotified, this, [this, document] {
        if (document == activeDocument() && QGuiApplication::applicationState() == Qt::ApplicationActive)
            checkDocumentOnDiskLater(document);
    });
}

void DocumentManager::releaseFileLocks()
{
    for (TableDocument *document : documents())
        document->fileGuard()->release();
}

QString DocumentManager::activeFileNotice() const
{
    const TableDocument *document = activeDocument();
    return document ? document->fileGuard()->notice() : QString();
}

bool DocumentManager::writeDocumentFile(TableDocument *document, const QString &target)
{
    return document->fileGuard()->saveTo(m_dialogParent, target, [&] {
        QString error;
        const auto writeTable = [&](QString *writeError) {
            return SignalTableFile::write(target, *document->table(), writeError);
        };
        if (!BackupFile::writeKeeping(target, m_settings.keepBackups, writeTable, &error)) {
            Dialogs::error(m_dialogParent, error);
            return false;
        }
        document->markSaved(target);
        return true;
    });
}

void DocumentManager::checkDocumentOnDiskLater(TableDocument *document)
{
    // After the activation has run its course: a question in the middle of
    // it would activate windows again.
    QTimer::singleShot(0, this,
                       [this, document = QPointer<TableDocument>(document)] { checkDocumentOnDisk(document); });
}

void DocumentManager::checkDocumentOnDisk(TableDocument *document)
{
    if (!document || m_askingAboutDisk)
        return;
    FileChangeWatch *watch = document->fileGuard()->changeWatch();
    if (!watch->changedOnDisk())
        return;
    QScopedValueRollback<bool> asking(m_askingAboutDisk, true);
    if (FileChangeWatch::askReread(m_dialogParent, watch->file(), document->isModified())) {
        // The question named the file already.
        QString placed, message;
        const auto status = TableFiles::read(
                watch->file(), [this](const QString &name) { return findBoard(name); }, document->table(), &placed,
                &message);
        watch->acceptCurrent();
        if (status == SignalTableFile::ReadStatus::Ok) {
            document->markSaved(watch->file());
            return;
        }
        Dialogs::error(m_dialogParent, message);
    }
    // The document's content is no longer what the file holds.
    watch->acceptCurrent();
    document->markReplaced();
}
