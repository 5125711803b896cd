// DocumentManager and the files of its documents on disk: the lock of each
// document window, the backup and the lock check when it is written, and
// the check for changes by other programs when a window is activated.

#include "documentmanager.h"

#include "common/dialogs.h"
#include "doc/documentlock.h"
#include "doc/documentwindow.h"
#include "doc/filechangewatch.h"
#include "doc/signaltable.h"
#include "doc/signaltablefile.h"
#include "settings/appsettings.h"
#include "text/backupfile.h"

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
    setDocumentLock(document, std::make_unique<DocumentLock>());
    auto *watch = new FileChangeWatch(document);
    connect(watch, &FileChangeWatch::notified, this, [this, document] {
        if (document == activeDocument() && QGuiApplication::applicationState() == Qt::ApplicationActive)
            checkDocumentOnDiskLater(document);
    });
}

std::unique_ptr<DocumentLock> DocumentManager::lockDocumentFile(const QString &fileName)
{
    auto lock = std::make_unique<DocumentLock>();
    if (!lock->open(m_dialogParent, fileName))
        return nullptr;
    return lock;
}

void DocumentManager::setDocumentLock(DocumentWindow *document, std::unique_ptr<DocumentLock> owned)
{
    delete DocumentLock::of(document);
    DocumentLock *lock = owned.release();
    lock->setParent(document);
    const auto showNotice = [this, document, lock] {
        document->setFileNotice(lock->notice());
        emit activeFileNoticeChanged(activeFileNotice());
    };
    connect(lock, &DocumentLock::stateChanged, this, showNotice);
    showNotice();
}

void DocumentManager::watchDocumentFile(DocumentWindow *document, const QString &fileName)
{
    if (FileChangeWatch *watch = FileChangeWatch::of(document))
        watch->watch(fileName);
}

void DocumentManager::releaseFileLocks()
{
    for (DocumentWindow *document : documents()) {
        if (DocumentLock *lock = DocumentLock::of(document))
            lock->release();
    }
}

bool DocumentManager::isReadOnly(const DocumentWindow *document) const
{
    const DocumentLock *lock = DocumentLock::of(document);
    return lock && lock->isReadOnly();
}

QString DocumentManager::activeFileNotice() const
{
    const DocumentLock *lock = DocumentLock::of(activeDocument());
    return lock ? lock->notice() : QString();
}

bool DocumentManager::writeDocumentFile(DocumentWindow *document, const QString &target)
{
    const auto write = [&] {
        QString error;
        const auto writeTable = [&](QString *writeError) {
            return SignalTableFile::write(target, document->document(), writeError);
        };
        if (!BackupFile::writeKeeping(target, m_settings.keepBackups, writeTable, &error)) {
            Dialogs::error(m_dialogParent, error);
            return false;
        }
        return true;
    };
    DocumentLock *lock = DocumentLock::of(document);
    if (!(lock ? lock->saveTo(m_dialogParent, target, write) : write()))
        return false;
    watchDocumentFile(document, target);
    return true;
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
    FileChangeWatch *watch = FileChangeWatch::of(document);
    if (!watch || m_askingAboutDisk || !watch->changedOnDisk())
        return;
    QScopedValueRollback<bool> asking(m_askingAboutDisk, true);
    SignalTable *table = document->document();
    if (FileChangeWatch::askReread(m_dialogParent, watch->file(), table->isModified())) {
        QString message;
        const auto status = SignalTableFile::read(
                watch->file(), [this](const QString &name) { return FindBoard(name); }, table, &message);
        watch->acceptCurrent();
        if (status == SignalTableFile::ReadStatus::Ok)
            return;
        Dialogs::error(m_dialogParent, message);
    }
    // The window's content is no longer what the file holds.
    watch->acceptCurrent();
    table->setModified(true);
}
