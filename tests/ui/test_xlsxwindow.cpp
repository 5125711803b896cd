#include "common/projecthost.h"
#include "core/doc/signaltable.h"
#include "core/project/project.h"
#include "core/settings/appsettings.h"
#include "documentviews.h"
#include "scripteddialogs.h"
#include "testfolder.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/documentwindow.h"
#include "ui/export/exportprogressbar.h"
#include "ui/project/projectcontroller.h"
#include "ui/xlsx/xlsximportcontroller.h"
#include "ui/xlsx/xlsxpreviewdialog.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTreeWidget>
#include <QUndoStack>
#include <QtTest>

#include <memory>

// "Импортировать из Excel..." over the project of tests/data/xlsx: one of
// its two tables open in a window, the other only on disk. The room is
// built with the documents and the project it needs, without the main
// window.
class TestXlsxWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void acceptedPreviewIsOneUndoStepPerDocument();
    void cancelledPreviewChangesNothing();
    void cancelledReadingShowsNothingAndChangesNothing();
    void previewShowsADuplicatedSignal();
    void overwritingUnsavedEditsAsksFirst();
    void aWorkbookWithRefusalsIsAllOrNothing();

private:
    QByteArray fixture(const char *name) const;
    // Runs the command on workbook (edit.xlsx); the preview is answered
    // with answer, through "Применить только принятые строки" with
    // acceptedOnly, and what it shows kept in the members below.
    void importEdits(int answer, const QString &workbook = QStringLiteral("edit.xlsx"), bool acceptedOnly = false);

    std::unique_ptr<TestFolder> m_dir;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    AppSettings m_settings;
    std::unique_ptr<ProjectHost> m_host;
    XlsxImportController *m_import = nullptr; // owned by the host's window
    QString m_oldCurrent;
    // The tables as the data folder holds them, read before the working
    // folder changes: on Windows a path without a drive letter follows the
    // working folder's drive.
    QHash<QString, QByteArray> m_fixtures;
    QStringList m_shown;
    bool m_applyEnabled = false;
    bool m_refusalsShown = false;
    QPushButton *m_applyAccepted = nullptr; // valid while the preview runs
    QStringList m_conflicts;                // per row: its cells joined by "|"
};

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

QByteArray TestXlsxWindow::fixture(const char *name) const
{
    return m_fixtures.value(QLatin1String(name));
}

void TestXlsxWindow::init()
{
    QStandardPaths::setTestModeEnabled(true);
    m_dir = std::make_unique<TestFolder>();
    QVERIFY(m_dir->isValid());
    for (const char *name : { "boards.pl", "project.prk", "a.st", "b.st", "edit.xlsx", "refused.xlsx" }) {
        const QString source = QStringLiteral(EZH_TEST_DATA "/xlsx/") + QLatin1String(name);
        m_fixtures.insert(QLatin1String(name), bytesOf(source));
        QVERIFY(QFile::copy(source, m_dir->path(QLatin1String(name))));
    }
    // The project names its tables relative to the working folder, as the
    // program has always done.
    m_oldCurrent = QDir::currentPath();
    QDir::setCurrent(m_dir->folder());
    m_settings = AppSettings();
    m_settings.boardLibraryFileName = m_dir->path(QStringLiteral("boards.pl"));
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_host = std::make_unique<ProjectHost>(m_settings, m_dir->settingsFile());
    m_import = new XlsxImportController(*m_host->documents, m_host->project(), new ExportProgressBar(m_host->window),
                                        m_host->window);
    QVERIFY(m_host->projectController->loadProject(m_dir->path(QStringLiteral("project.prk"))));
    QVERIFY(viewOf(m_host->documents->openDocument(QStringLiteral("a.st"))));
}

void TestXlsxWindow::cleanup()
{
    m_host.reset();
    settle();
    m_dialogs.reset();
    QDir::setCurrent(m_oldCurrent);
    m_dir.reset();
}

void TestXlsxWindow::importEdits(int answer, const QString &workbook, bool acceptedOnly)
{
    m_shown.clear();
    m_conflicts.clear();
    m_dialogs->onModal = [&](QDialog *dialog) {
        auto *preview = qobject_cast<XlsxPreviewDialog *>(dialog);
        if (!preview)
            return int(QDialog::Rejected);
        for (QTreeWidgetItemIterator it(preview->changesTree()); *it; ++it)
            m_shown << (*it)->text(0);
        m_applyEnabled = preview->applyButton()->isEnabled();
        m_refusalsShown = preview->refusalsTable() != nullptr;
        if (QTableWidget *conflicts = preview->conflictsTable()) {
            for (int row = 0; row < conflicts->rowCount(); ++row) {
                QStringList cells;
                for (int column = 0; column < conflicts->columnCount(); ++column)
                    cells << conflicts->item(row, column)->text();
                m_conflicts << cells.join('|');
            }
        }
        QPushButton *only = preview->applyAcceptedButton();
        if (acceptedOnly) {
            if (!only || !only->isEnabled())
                return int(QDialog::Rejected);
            only->click();
            return preview->result();
        }
        return answer;
    };
    m_dialogs->fileNames.enqueue(m_dir->path(workbook));
    QSignalSpy finished(m_import, &XlsxImportController::finished);
    m_import->importFromDialog();
    if (finished.isEmpty())
        QVERIFY(finished.wait(20000));
    QCOMPARE(finished.size(), 1);
    QVERIFY(!m_import->isRunning());
}

void TestXlsxWindow::acceptedPreviewIsOneUndoStepPerDocument()
{
    DocumentManager *documents = m_host->documents;
    DocumentWindow *a = viewOf(documents->documentOf(QStringLiteral("a.st")));
    QVERIFY(a);
    // The preview compares with the open window, unsaved edits included:
    // the workbook's empty second text takes this one back.
    a->table()->setAuxText(0, 1, QStringLiteral("typed"));
    const int stepsBefore = a->undoStack()->count();

    m_dialogs->answers << QMessageBox::Yes;
    importEdits(QDialog::Accepted);
    QCOMPARE(m_shown,
             (QStringList{ "Плата a.st (DI8), лист \"СТОЙКА DI8\"", "X1/1: IN1 → IN9",
                           "X1/2: второй текст: typed → (пусто)", "X1/2: комментарий: (пусто) → провод",
                           "Плата b.st (DO4), лист \"СТОЙКА DO4\"", "X2/2: добавлен OUT2" }));
    QVERIFY(m_applyEnabled);
    QVERIFY(!m_refusalsShown);
    // What was typed and not saved is shown beside the file and the workbook.
    QCOMPARE(m_conflicts, QStringList{ QStringLiteral("a.st|X1/2: второй текст||typed|") });
    QCOMPARE(m_dialogs->questions.size(), 1);

    QCOMPARE(a->undoStack()->count(), stepsBefore + 1);
    QCOMPARE(a->table()->pin(0, 0).signal, QStringLiteral("IN9"));
    QCOMPARE(a->table()->pin(0, 1).comment, QStringLiteral("провод"));
    QCOMPARE(a->table()->pin(0, 1).auxText, QString());
    DocumentWindow *b = viewOf(documents->documentOf(QStringLiteral("b.st")));
    QVERIFY2(b, "the table that was not open is opened");
    QVERIFY(b->tableDocument()->isModified());
    QCOMPARE(b->undoStack()->count(), 1);
    QCOMPARE(b->table()->pin(0, 1).signal, QStringLiteral("OUT2"));
    for (const char *name : { "a.st", "b.st" })
        QCOMPARE(bytesOf(m_dir->path(QLatin1String(name))), fixture(name));

    a->undo();
    QCOMPARE(a->table()->pin(0, 0).signal, QStringLiteral("IN1"));
    QCOMPARE(a->table()->pin(0, 1).comment, QString());
    QCOMPARE(a->table()->pin(0, 1).auxText, QStringLiteral("typed"));
    b->undo();
    QCOMPARE(b->table()->pin(0, 1).signal, QString());
    QVERIFY(!b->tableDocument()->isModified());
}

// The workbook is read on a worker, which gets each table from the main
// thread: cancelled while it waits for one (the main thread answers none
// here), it ends without a preview.
void TestXlsxWindow::cancelledReadingShowsNothingAndChangesNothing()
{
    bool previewShown = false;
    m_dialogs->onModal = [&](QDialog *) {
        previewShown = true;
        return int(QDialog::Accepted);
    };
    m_dialogs->fileNames.enqueue(m_dir->path(QStringLiteral("edit.xlsx")));
    QSignalSpy finished(m_import, &XlsxImportController::finished);
    m_import->importFromDialog();
    QVERIFY(m_import->isRunning());
    m_import->cancel();
    QVERIFY(finished.wait(20000));
    QVERIFY(!m_import->isRunning());
    QVERIFY(!previewShown);
    QVERIFY(m_dialogs->messages.isEmpty());
    DocumentManager *documents = m_host->documents;
    QVERIFY(!documents->documentOf(QStringLiteral("b.st")));
    QCOMPARE(documents->documentOf(QStringLiteral("a.st"))->table()->pin(0, 0).signal, QStringLiteral("IN1"));
}

void TestXlsxWindow::cancelledPreviewChangesNothing()
{
    importEdits(QDialog::Rejected);
    QCOMPARE(m_shown.size(), 5);
    DocumentManager *documents = m_host->documents;
    QVERIFY(!viewOf(documents->documentOf(QStringLiteral("b.st"))));
    DocumentWindow *a = viewOf(documents->documentOf(QStringLiteral("a.st")));
    QCOMPARE(a->table()->pin(0, 0).signal, QStringLiteral("IN1"));
    QVERIFY(!a->tableDocument()->isModified());
}

void TestXlsxWindow::previewShowsADuplicatedSignal()
{
    // A third board the workbook leaves alone has, typed and unsaved, the
    // signal the workbook gives a.st's X1/1.
    QVERIFY(QFile::copy(m_dir->path(QStringLiteral("a.st")), m_dir->path(QStringLiteral("c.st"))));
    Project &project = m_host->project();
    QVector<BoardRow> rows = project.rows(Project::RackGrid);
    rows.append({ QStringLiteral("DI8"), QStringLiteral("c.st"), QStringLiteral("304") });
    project.setRows(Project::RackGrid, rows);
    QVERIFY(viewOf(m_host->documents->openDocument(QStringLiteral("c.st"))));
    viewOf(m_host->documents->documentOf(QStringLiteral("c.st")))->table()->setSignal(0, 3, QStringLiteral("IN9"));
    importEdits(QDialog::Rejected);
    QVERIFY2(m_shown.contains(QStringLiteral("плата DI8 (a.st), разъём X1, контакт 1: сигнал \"IN9\" уже есть: "
                                             "плата DI8 (c.st), разъём X1, контакт 4")),
             qPrintable(m_shown.join(QLatin1Char('\n'))));
}

void TestXlsxWindow::overwritingUnsavedEditsAsksFirst()
{
    DocumentWindow *a = viewOf(m_host->documents->documentOf(QStringLiteral("a.st")));
    a->table()->setAuxText(0, 1, QStringLiteral("typed"));
    const int stepsBefore = a->undoStack()->count();
    m_dialogs->answers << QMessageBox::No;
    importEdits(QDialog::Accepted);
    QCOMPARE(m_dialogs->questions,
             QStringList{ QStringLiteral(
                     "Импорт заменит несохранённые правки в открытых таблицах (ячеек: 1). Заменить их?") });
    // No: no table changes, and none is opened.
    QCOMPARE(a->undoStack()->count(), stepsBefore);
    QCOMPARE(a->table()->pin(0, 1).auxText, QStringLiteral("typed"));
    QCOMPARE(a->table()->pin(0, 0).signal, QStringLiteral("IN1"));
    QVERIFY(!viewOf(m_host->documents->documentOf(QStringLiteral("b.st"))));

    // Saved edits are no conflict: nothing is asked.
    QVERIFY(m_host->documents->saveDocument(a->tableDocument()));
    m_dialogs->questions.clear();
    importEdits(QDialog::Accepted);
    QVERIFY(m_conflicts.isEmpty());
    QVERIFY(m_dialogs->questions.isEmpty());
    QCOMPARE(a->table()->pin(0, 0).signal, QStringLiteral("IN9"));
}

// One rule with the batch tool: a workbook with a refused cell changes
// nothing unless the user applies the accepted rows on purpose.
void TestXlsxWindow::aWorkbookWithRefusalsIsAllOrNothing()
{
    DocumentWindow *a = viewOf(m_host->documents->documentOf(QStringLiteral("a.st")));
    importEdits(QDialog::Accepted, QStringLiteral("refused.xlsx"));
    QVERIFY(m_refusalsShown);
    QVERIFY(!m_applyEnabled);
    QCOMPARE(a->table()->pin(0, 0).signal, QStringLiteral("IN1"));
    QVERIFY(!viewOf(m_host->documents->documentOf(QStringLiteral("b.st"))));

    importEdits(QDialog::Rejected, QStringLiteral("refused.xlsx"), true);
    QCOMPARE(a->table()->pin(0, 0).signal, QStringLiteral("IN9"));
    QVERIFY(viewOf(m_host->documents->documentOf(QStringLiteral("b.st"))));
}

QTEST_MAIN(TestXlsxWindow)
#include "test_xlsxwindow.moc"
