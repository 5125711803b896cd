// MainForm and the files of its documents on disk: the lock of each
// document window, the check for changes by other programs when a window
// is activated, and the files named on the command line.

#include "mainform.h"

#include "common/dialogs.h"
#include "doc/documentlock.h"
#include "doc/filechangewatch.h"
#include "doc/mdichild.h"
#include "doc/signaltable.h"
#include "doc/signaltablefile.h"
#include "project/projectcontroller.h"
#include "text/backupfile.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTimer>

void MainForm::setupFileGuards()
{
    m_fileNotice = new QLabel(this);
    m_fileNotice->setObjectName(QStringLiteral("FileNotice"));
    statusBar()->addPermanentWidget(m_fileNotice);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
        showFileNotice();
        if (window)
            checkDocumentOnDiskLater(qobject_cast<MDIChild *>(window->widget()));
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            checkDocumentOnDiskLater(activeDocument());
    });
}

void MainForm::guardDocumentWindow(MDIChild *document)
{
    setDocumentLock(document, std::make_unique<DocumentLock>());
    auto *watch = new FileChangeWatch(document);
    connect(watch, &FileChangeWatch::notified, this, [this, document] {
        if (document == activeDocument() && QGuiApplication::applicationState() == Qt::ApplicationActive)
            checkDocumentOnDiskLater(document);
    });
}

std::unique_ptr<DocumentLock> MainForm::lockDocumentFile(const QString &fileName)
{
    auto lock = std::make_unique<DocumentLock>();
    if (!lock->open(this, fileName))
        return nullptr;
    return lock;
}

void MainForm::setDocumentLock(MDIChild *document, std::unique_ptr<DocumentLock> owned)
{
    delete DocumentLock::of(document);
    DocumentLock *lock = owned.release();
    lock->setParent(document);
    const auto showNotice = [this, document, lock] {
        document->setFileNotice(lock->notice());
        showFileNotice();
    };
    connect(lock, &DocumentLock::stateChanged, this, showNotice);
    showNotice();
}

void MainForm::watchDocumentFile(MDIChild *document, const QString &fileName)
{
    if (FileChangeWatch *watch = FileChangeWatch::of(document))
        watch->watch(fileName);
}

bool MainForm::isReadOnly(const MDIChild *document) const
{
    const DocumentLock *lock = DocumentLock::of(document);
    return lock && lock->isReadOnly();
}

bool MainForm::writeDocumentFile(MDIChild *document, const QString &target)
{
    const auto write = [&] {
        QString error;
        if ((m_settings.keepBackups && !BackupFile::keep(target, &error))
            || !SignalTableFile::write(target, document->document(), &error)) {
            Dialogs::error(this, error);
            return false;
        }
        return true;
    };
    DocumentLock *lock = DocumentLock::of(document);
    if (!(lock ? lock->saveTo(this, target, write) : write()))
        return false;
    watchDocumentFile(document, target);
    return true;
}

void MainForm::showFileNotice()
{
    const DocumentLock *lock = DocumentLock::of(activeDocument());
    m_fileNotice->setText(lock ? lock->notice() : QString());
}

void MainForm::checkDocumentOnDiskLater(MDIChild *document)
{
    // After the activation has run its course: a question in the middle of
    // it would activate windows again.
    QTimer::singleShot(0, this, [this, document = QPointer<MDIChild>(document)] {
        checkDocumentOnDisk(document);
    });
}

void MainForm::checkDocumentOnDisk(MDIChild *document)
{
    FileChangeWatch *watch = FileChangeWatch::of(document);
    if (!watch || m_askingAboutDisk || !watch->changedOnDisk())
        return;
    QScopedValueRollback<bool> asking(m_askingAboutDisk, true);
    SignalTable *table = document->document();
    if (FileChangeWatch::askReread(this, watch->file(), table->isModified())) {
        QString message;
        const auto status = SignalTableFile::read(
                watch->file(), [this](const QString &name) { return FindBoard(name); }, table, &message);
        watch->acceptCurrent();
        if (status == SignalTableFile::ReadStatus::Ok)
            return;
        Dialogs::error(this, message);
    }
    // The window's content is no longer what the file holds.
    watch->acceptCurrent();
    table->setModified(true);
}

void MainForm::openFiles(const QStringList &paths)
{
    for (const QString &path : paths) {
        const QFileInfo info(path);
        QFile file(path);
        QString problem;
        if (!info.exists())
            problem = QStringLiteral("файл не найден");
        else if (info.isDir())
            problem = QStringLiteral("это папка");
        else if (!file.open(QIODevice::ReadOnly))
            problem = file.errorString();
        if (!problem.isEmpty()) {
            Dialogs::error(this, QStringLiteral("%1: не удаётся открыть файл: %2").arg(path, problem));
            continue;
        }
        file.close();
        if (info.suffix().compare(QLatin1String("prk"), Qt::CaseInsensitive) == 0)
            m_projectController->openProjectFile(path);
        else
            OpenDocument(path);
    }
}

void MainForm::comeToFront()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}
