/*
 * Tests the exports, printing and preview end to end over one small project that is written to a
 * fresh folder before each test function and each data row. init() writes the files, builds the
 * controllers around a ProjectHost and loads the project; cleanup() takes it all down again.
 * Dialogs are scripted: a test queues file names, printer files and answers in m_dialogs, starts a
 * command, then checks the recorded titles and questions, the status bar and the files written.
 * Project exports run on a worker, so tests wait for the finished signal, mostly through
 * runExport(). Two tests swap the host for a MainForm to check its actions.
 */
#include "closewindow.h"
#include "common/pdftext.h"
#include "common/projecthost.h"
#include "core/board/boardlibrary.h"
#include "core/doc/signaltable.h"
#include "core/doc/signaltablefile.h"
#include "core/settings/appsettings.h"
#include "core/text/linefile.h"
#include "documentviews.h"
#include "formats/bookformats.h"
#include "formats/projectexports.h"
#include "scripteddialogs.h"
#include "testfolder.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/documentwindow.h"
#include "ui/export/exportcontroller.h"
#include "ui/export/exportprogressbar.h"
#include "ui/main/mainactions.h"
#include "ui/main/mainform.h"
#include "ui/print/documentprinter.h"
#include "ui/project/projectcontroller.h"
#include "ui/xlsx/xlsxexportcontroller.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSignalSpy>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

// The exports as the window runs them: over a project loaded in the project
// window, with the documents of its boards opened as windows. The rooms are
// built with what they need; the main window only for its own actions.
class TestExports : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exportRunsInTheBackgroundAndReturnsToIdle_data();
    void exportRunsInTheBackgroundAndReturnsToIdle();
    void exportCancelledInTheSaveDialogWritesNothing_data();
    void exportCancelledInTheSaveDialogWritesNothing();
    void btbExportWritesTheProjectsBoards();
    void addToBtbAsksNoOverwriteQuestion();
    void addToBtbAnswersTheRestOfTheRunAtOnce();
    void printWritesEveryConnectorPageWithItsSignals();
    void previewShowsTheActiveDocumentsPages();
    void excelExportWritesTheProjectOrTheActiveDocument();
    void projectExportsAskWhenTheCheckFindsErrors_data();
    void projectExportsAskWhenTheCheckFindsErrors();

    // The main window's own part: its actions, their rules and keys.
    void exportActionsWaitWhileEitherFormatRuns_data();
    void exportActionsWaitWhileEitherFormatRuns();
    void cancelledRunLeavesTheFileAsItWas_data();
    void cancelledRunLeavesTheFileAsItWas();
    void documentCommandsFollowTheActiveDocument();

private:
    QString path(const QString &name) const { return m_dir->path(name); }
    // The lines of a file in the test folder. An unreadable file gives a warning and whatever was
    // read, so a test that depends on the file must check for a line it expects.
    QStringList btbLines(const QString &name) const;
    // Runs command with the window's real file dialog, which is looked at
    // and cancelled: 1 when it would ask before replacing an existing
    // file, 0 when not, -1 when no file dialog came up.
    int fileDialogConfirmsReplacing(const std::function<void()> &command);
    // The main window in place of the rooms, over the same project. The
    // rooms go first: the window's project would find their lock on it.
    void replaceTheRoomsByTheMainWindow();
    // The controller of the export that this window action runs.
    std::unique_ptr<ExportController> makeExport(const QString &actionName);
    // Starts the export and waits for its worker, if it got that far.
    static void runExport(ExportController *controller);

    // Every file of a test is reached through path(), which names a place in this folder, so
    // nothing is shared between tests.
    std::unique_ptr<TestFolder> m_dir;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    // Given to the host and to each export run, and also written to the folder's settings file,
    // from which the main window starts.
    AppSettings m_settings;
    std::unique_ptr<ProjectHost> m_host;
    // The rooms, owned by the host's window.
    ExportProgressBar *m_bar = nullptr;
    // The two .btb controllers share the host's documents, project and bar. They differ only in
    // the row of the export table that they were made from.
    std::unique_ptr<ExportController> m_btbSave;
    std::unique_ptr<ExportController> m_btbAdd;
    std::unique_ptr<ExportController> m_xlsxProject;
    DocumentPrinter *m_printer = nullptr;
    XlsxExportController *m_xlsx = nullptr;
    // Stays null except in tests that call replaceTheRoomsByTheMainWindow().
    std::unique_ptr<MainForm> m_form;
};

void TestExports::init()
{
    m_dir = std::make_unique<TestFolder>();
    // Must exist before the first command runs, since a test's queued file names and answers are
    // kept here.
    m_dialogs = std::make_unique<ScriptedDialogs>();
    // The same lines are written to lib.pl and parsed below, so the board that the table is built
    // from and the board that the project looks up agree.
    const QStringList library = { "1", "DI8", "8;0", "0;0", "1", "3 X1", "input", "0~0;0~1;555~0;" };
    m_dir->writeLines("lib.pl", library);
    // The tests look for this line and the one of sys.txt unchanged in the exported .btb, and
    // rewriting pult.txt later is how a test makes an entry differ from the exported one.
    m_dir->writeLines("pult.txt", { "Start=PULT_in,3,кнопка" });
    m_dir->writeLines("sys.txt", { "Ready=SYS_out,1," });

    BoardLibrary boards;
    QString error;
    QVERIFY(BoardLibrary::parse(library, "lib.pl", &boards, &error));
    SignalTable table;
    table.buildFromBoard(boards.findBoard("DI8"));
    // This address turns up in three notations: 300 in the project line and on the printed page,
    // where it is hexadecimal, and 768 in the .btb, since 3 * 256 = 768.
    table.setBaseAddress(0x300);
    // The space matters: the .btb must write this name as X_ref, while the PDFs keep it as X ref.
    // The second signal has no comment, which gives the .btb line that ends in a bare comma.
    table.setSignal(0, 0, "X ref");
    table.setComment(0, 0, "switch");
    table.setSignal(0, 1, "Door");
    QVERIFY(SignalTableFile::write(path("b1.st"), table, &error));
    m_dir->writeLines("m.prk", { QStringLiteral("Станок"), "1", "2", "DI8?" + path("b1.st") + "?300", "1;2;0;0;0;0;" });

    m_settings = AppSettings();
    m_settings.boardLibraryFileName = path("lib.pl");
    m_settings.lathePanelFileName = path("pult.txt");
    m_settings.boschPanelFileName = path("pult.txt");
    m_settings.sysFileName = path("sys.txt");
    // The main window is given only the settings file, so the settings have to be on disk as well
    // as in the host.
    m_dir->writeSettings(m_settings);
    m_host = std::make_unique<ProjectHost>(m_settings, m_dir->settingsFile());
    QMainWindow *window = m_host->window;
    DocumentManager &documents = *m_host->documents;
    m_bar = new ExportProgressBar(window);
    // These come after m_host and m_bar because makeExport() reads both.
    m_btbSave = makeExport("FileSaveBTBAction");
    m_btbAdd = makeExport("FileAddBTBAction");
    m_xlsxProject = makeExport("ActionExportProjectToExcel");
    m_printer = new DocumentPrinter(documents, window);
    m_xlsx = new XlsxExportController(documents, m_host->project(), m_settings, window);
    // Loaded last, when all the rooms stand. A failed check anywhere in init() makes Qt Test skip
    // the test function, so tests may rely on the project being open.
    QVERIFY(m_host->projectController->loadProject(path("m.prk")));
}

std::unique_ptr<ExportController> TestExports::makeExport(const QString &actionName)
{
    // The name of the window action is the key of the export table. An unknown name gives a null
    // controller, which runExport() would dereference, so callers pass names from that table.
    const ProjectExport *row = findProjectExport(actionName);
    if (!row)
        return nullptr;
    // Captures this and the row pointer, not the project or the settings: both are looked up when
    // a run is made, so a run sees the project loaded after the controller was built.
    const auto makeRun = [this, row](DocumentSource &documents, UserPrompt &prompt) {
        return row->makeRun(m_host->project(), documents, prompt, m_settings);
    };
    auto controller = std::make_unique<ExportController>(*m_host->documents, m_host->project(), m_bar, makeRun);
    controller->setAnswersForAll(row->answersForAll);
    return controller;
}

void TestExports::runExport(ExportController *controller)
{
    // The spy is connected before the start so that no signal can be missed.
    QSignalSpy finished(controller, &ExportController::finished);
    controller->exportProject();
    // An export refused at a question or cancelled in the save dialog never starts, and waiting
    // for finished would then use up the whole 20 seconds. A timeout here fails the test but
    // returns only from this helper, so the caller's next checks still run.
    if (controller->isRunning())
        QVERIFY(finished.wait(20000));
}

void TestExports::cleanup()
{
    // The controllers were built over the host's documents, project and bar, so they go before the
    // host. One test has already destroyed m_btbAdd by now; resetting an empty pointer does
    // nothing.
    m_btbSave.reset();
    m_btbAdd.reset();
    m_xlsxProject.reset();
    closeWithoutSaving(m_form);
    // Already empty after a test that used the main window. The raw pointers to the bar, the
    // printer and the Excel room are stale from here until the next init() sets them.
    m_host.reset();
    settle();
    // The dialogs outlive the windows that may still ask something while they close, and the
    // folder goes last because the windows work on files in it.
    m_dialogs.reset();
    m_dir.reset();
}

void TestExports::replaceTheRoomsByTheMainWindow()
{
    // From here on a test must go through m_form: the bar, the printer and the Excel room were
    // children of the host's window.
    m_host.reset();
    settle();
    m_form = std::make_unique<MainForm>(m_dir->settingsFile());
    QVERIFY(m_form->projectController()->loadProject(path("m.prk")));
}

void TestExports::exportRunsInTheBackgroundAndReturnsToIdle_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("dialogTitle");
    // The first bytes tell a real document from an empty or wrongly formatted file: a .docx is a
    // ZIP archive and starts with PK, a PDF starts with %PDF.
    QTest::addColumn<QByteArray>("fileStart");
    QTest::newRow("Word") << "doc"
                          << "out.docx" << QStringLiteral("Куда сохранить документ Word?") << QByteArray("PK");
    QTest::newRow("PDF") << "pdf"
                         << "out.pdf" << QStringLiteral("Куда сохранить документ PDF?") << QByteArray("%PDF");
}

void TestExports::exportRunsInTheBackgroundAndReturnsToIdle()
{
    QFETCH(QString, format);
    QFETCH(QString, output);
    QFETCH(QString, dialogTitle);
    QFETCH(QByteArray, fileStart);
    const BookFormat *documentFormat = findDocumentFormat(format);
    QVERIFY(documentFormat);
    const std::unique_ptr<ExportController> exporter = makeExport(documentFormat->actionName);
    ExportController &controller = *exporter;
    QSignalSpy started(&controller, &ExportController::started);
    QSignalSpy finished(&controller, &ExportController::finished);
    m_dialogs->fileNames << path(output);
    // A child widget counts as visible only while its window is. Without the first half, the
    // hidden bar would prove nothing here, and the later check for a visible one could not pass.
    QVERIFY(m_host->window->isVisible() && !m_bar->isVisible());
    controller.exportProject();
    QVERIFY(controller.isRunning());
    QCOMPARE(started.size(), 1);
    // The bar is seen while the export runs, and only then.
    QVERIFY(m_bar->isVisible());
    QCOMPARE(m_bar->text(), QStringLiteral("0%"));
    // A second start while it runs asks nothing and starts nothing.
    controller.exportProject();
    // The count stays at 1, and the single dialog title compared further down shows that the
    // second call did not open a save dialog either.
    QCOMPARE(started.size(), 1);
    // wait() counts only signals that arrive while it waits. It works here because the run is
    // still going, as the check of isRunning() after the start has shown.
    QVERIFY(finished.wait(20000));
    QVERIFY(!controller.isRunning());
    QVERIFY(!m_bar->isVisible());
    QCOMPARE(m_dialogs->fileDialogTitles, QStringList{ dialogTitle });
    QVERIFY(m_dialogs->messages.isEmpty());
    QCOMPARE(m_host->window->statusBar()->currentMessage(), QStringLiteral("Документ записан: %1").arg(path(output)));
    QFile written(path(output));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.read(fileStart.size()), fileStart);
    // The board's table was read from its file: no window opened for it.
    QVERIFY(m_host->documents->documents().isEmpty());
    if (format == "pdf") {
        const QString text = PdfText::fileText(path(output));
        // indexOf() gives -1 for missing text. With X ref found at 0 or later, a Door beyond it
        // must be present too, and in pin order.
        QVERIFY2(text.indexOf("X ref") >= 0 && text.indexOf("Door") > text.indexOf("X ref"), qPrintable(text));
    }
}

void TestExports::exportCancelledInTheSaveDialogWritesNothing_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("dialogTitle");
    QTest::newRow("Word") << "doc" << QStringLiteral("Куда сохранить документ Word?");
    QTest::newRow("PDF") << "pdf" << QStringLiteral("Куда сохранить документ PDF?");
}

void TestExports::exportCancelledInTheSaveDialogWritesNothing()
{
    QFETCH(QString, format);
    QFETCH(QString, dialogTitle);
    const BookFormat *documentFormat = findDocumentFormat(format);
    QVERIFY(documentFormat);
    const std::unique_ptr<ExportController> exporter = makeExport(documentFormat->actionName);
    ExportController &controller = *exporter;
    QSignalSpy started(&controller, &ExportController::started);
    // No file name queued: the save dialog is answered with Cancel.
    controller.exportProject();
    QCOMPARE(m_dialogs->fileDialogTitles, QStringList{ dialogTitle });
    QVERIFY(!controller.isRunning());
    // The start signal belongs to the run and not to the command, so a cancelled dialog must leave
    // it unsent.
    QCOMPARE(started.size(), 0);
    QVERIFY(!m_bar->isVisible());
    // Neither a document nor a temporary file of one.
    QCOMPARE(QDir(m_dir->folder()).entryList({ "*.docx*", "*.pdf*" }, QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(m_dialogs->messages.isEmpty());
}

void TestExports::btbExportWritesTheProjectsBoards()
{
    m_dialogs->fileNames << path("out.btb");
    runExport(m_btbSave.get());
    QStringList lines;
    QString error;
    QVERIFY(LineFile::readLines(path("out.btb"), &lines, &error));
    // 768 is the table's base address 0x300 in decimal, and the 8 agrees with the eight inputs in
    // the name of the board.
    QVERIFY2(lines.contains("In_DI8=STOJK,0,768,8,0"), qPrintable(lines.join('\n')));
    // The space of X ref has become an underscore. The 0 and the 1 in this line and the next are
    // the signals' indexes in the table, counted from 0.
    QVERIFY(lines.contains("X_ref=In_DI8,0,switch"));
    QVERIFY(lines.contains("Door=In_DI8,1,"));
    QVERIFY(lines.contains(QStringLiteral("Start=PULT_in,3,кнопка")));
    QVERIFY(lines.contains("Ready=SYS_out,1,"));
    QVERIFY(m_dialogs->messages.isEmpty());
}

QStringList TestExports::btbLines(const QString &name) const
{
    QStringList lines;
    QString error;
    if (!LineFile::readLines(path(name), &lines, &error))
        qWarning("%s", qPrintable(error));
    return lines;
}

int TestExports::fileDialogConfirmsReplacing(const std::function<void()> &command)
{
    // Takes the scripted dialogs out, so that the command opens a real QFileDialog. They must be
    // put back before returning, or the rest of the test would stop at real dialogs.
    Dialogs::install(nullptr);
    int confirms = -1;
    QTimer poll;
    poll.setInterval(10);
    // The command blocks in the modal dialog, whose own event loop keeps this timer firing. The
    // handler finds the dialog there, notes its option and rejects it, which lets the command
    // return.
    connect(&poll, &QTimer::timeout, this, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            confirms = dialog->testOption(QFileDialog::DontConfirmOverwrite) ? 0 : 1;
            dialog->reject();
        }
    });
    poll.start();
    command();
    Dialogs::install(m_dialogs.get());
    return confirms;
}

void TestExports::addToBtbAsksNoOverwriteQuestion()
{
    // "Cохранить в формате ЭЖ" replaces the file it names; "Добавить в .btb"
    // adds to it, so choosing an existing file is no replacement.
    QCOMPARE(fileDialogConfirmsReplacing([this] { runExport(m_btbSave.get()); }), 1);
    QCOMPARE(fileDialogConfirmsReplacing([this] { runExport(m_btbAdd.get()); }), 0);
}

void TestExports::addToBtbAnswersTheRestOfTheRunAtOnce()
{
    // The first save makes the file that the three later runs add to. The project is the same each
    // time, so its entries exist already and each one is a conflict to ask about.
    m_dialogs->fileNames << path("out.btb");
    runExport(m_btbSave.get());
    QVERIFY(m_dialogs->questions.isEmpty());
    // Start now differs between the panel file (4) and out.btb (3). The line found in the file
    // after a run therefore tells whether the entry was replaced.
    m_dir->writeLines("pult.txt", { "Start=PULT_in,4,другая" });

    // Yes and No answer one entry each, as ever.
    m_dialogs->fileNames << path("out.btb");
    m_dialogs->answers << QMessageBox::Yes << QMessageBox::No;
    runExport(m_btbAdd.get());
    // Only two answers were queued, but a question comes for each existing entry. The number is
    // kept as the base for the counts below, because the list of questions is never cleared.
    const int perEntry = m_dialogs->questions.size();
    QVERIFY2(perEntry > 6, qPrintable(m_dialogs->questions.join('\n')));
    for (const QString &question : m_dialogs->questions)
        QVERIFY2(question.endsWith(" существует! Изменить параметры?"), qPrintable(question));
    QCOMPARE(m_dialogs->buttons.value(0),
             QMessageBox::Yes | QMessageBox::No | QMessageBox::YesToAll | QMessageBox::NoToAll);
    // Start still has its old 3, so the single Yes went to another entry and the questions beyond
    // the queued answers did not replace it.
    QVERIFY(btbLines("out.btb").contains(QStringLiteral("Start=PULT_in,3,кнопка")));

    // "Нет для всех": one question, and nothing existing is changed.
    const QStringList before = btbLines("out.btb");
    m_dialogs->fileNames << path("out.btb");
    m_dialogs->answers << QMessageBox::NoToAll;
    runExport(m_btbAdd.get());
    // One more question than before, where asking per entry would have doubled the count. The run
    // with YesToAll then adds one again, giving perEntry + 2.
    QCOMPARE(m_dialogs->questions.size(), perEntry + 1);
    QVERIFY(btbLines("out.btb").contains(QStringLiteral("Start=PULT_in,3,кнопка")));

    // "Да для всех": one question, and every existing entry is replaced.
    m_dialogs->fileNames << path("out.btb");
    m_dialogs->answers << QMessageBox::YesToAll;
    runExport(m_btbAdd.get());
    QCOMPARE(m_dialogs->questions.size(), perEntry + 2);
    const QStringList after = btbLines("out.btb");
    QVERIFY(after.contains(QStringLiteral("Start=PULT_in,4,другая")));
    QVERIFY(!after.contains(QStringLiteral("Start=PULT_in,3,кнопка")));
    QVERIFY(m_dialogs->messages.isEmpty());
}

void TestExports::printWritesEveryConnectorPageWithItsSignals()
{
    // Queued once for two calls: the first print() must not use it up, since the second one is
    // expected to write this very file.
    m_dialogs->printerFiles << path("printed.pdf");
    // Without an active document there is nothing to print.
    m_printer->print();
    QVERIFY(!QFile::exists(path("printed.pdf")));
    QVERIFY(viewOf(m_host->documents->openDocument(path("b1.st"))));
    m_printer->print();
    QCOMPARE(m_host->window->statusBar()->currentMessage(),
             QStringLiteral("Отправлено на печать: %1 (%2)").arg(path("b1.st"), path("printed.pdf")));
    const QString text = PdfText::fileText(path("printed.pdf"));
    QVERIFY2(text.contains(QStringLiteral("DI8  X1 input   базовый адрес - 300 (HEX)")), qPrintable(text));
    // Each search starts where the previous name was found, so the loop checks the order of the
    // signals as well as their presence.
    qsizetype at = 0;
    for (const QString &signal : { "X ref", "Door" }) {
        at = text.indexOf(signal, at);
        QVERIFY2(at >= 0, qPrintable(signal + " in " + text));
    }
}

void TestExports::previewShowsTheActiveDocumentsPages()
{
    // Stays -1 when the dialog holds no preview widget, which the last check tells apart from a
    // preview with 0 pages by the number it prints.
    int pages = -1;
    // Called in place of showing the dialog. The preview is updated first because pageCount()
    // counts the pages that it has painted.
    m_dialogs->onModal = [&pages](QDialog *dialog) {
        if (auto *view = dialog->findChild<QPrintPreviewWidget *>()) {
            view->updatePreview();
            pages = view->pageCount();
        }
        return int(QDialog::Rejected);
    };
    m_printer->preview();
    // No document is active yet, so the first call must not even open the dialog.
    QVERIFY(m_dialogs->modalDialogs.isEmpty());
    QVERIFY(m_host->documents->openDocument(path("b1.st")));
    m_printer->preview();
    QCOMPARE(m_dialogs->modalDialogs, QStringList{ "QPrintPreviewDialog" });
    QVERIFY2(pages >= 1, qPrintable(QString::number(pages)));
}

void TestExports::excelExportWritesTheProjectOrTheActiveDocument()
{
    // Without an active document the document's export asks nothing.
    m_xlsx->exportActiveDocument();
    QVERIFY(m_dialogs->fileDialogTitles.isEmpty());
    m_dialogs->fileNames << path("m.xlsx");
    runExport(m_xlsxProject.get());
    QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join('\n')));
    QVERIFY(QFile::exists(path("m.xlsx")));
    QCOMPARE(m_host->window->statusBar()->currentMessage(),
             QStringLiteral("Книга Excel записана: %1").arg(path("m.xlsx")));
    // The board's table was read from its file: no window opened for it.
    QVERIFY(m_host->documents->documents().isEmpty());
    // The file menu's command writes the document the user opened.
    QVERIFY(viewOf(m_host->documents->openDocument(path("b1.st"))));
    m_dialogs->fileNames << path("b1.xlsx");
    // Unlike the project's export, this one is done when the call returns, so the file is checked
    // without waiting for a signal.
    m_xlsx->exportActiveDocument();
    QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join('\n')));
    QVERIFY(QFile::exists(path("b1.xlsx")));
    QCOMPARE(m_dialogs->fileDialogTitles.last(), QStringLiteral("Экспортировать в Excel"));
}

void TestExports::projectExportsAskWhenTheCheckFindsErrors_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("output");
    QTest::newRow("Cохранить в формате ЭЖ") << "btb"
                                            << "out.btb";
    QTest::newRow("Добавить в .btb") << "btb add"
                                     << "out.btb";
    QTest::newRow("Word") << "doc"
                          << "out.docx";
    QTest::newRow("PDF") << "pdf"
                         << "out.pdf";
    QTest::newRow("Excel") << "xlsx"
                           << "out.xlsx";
}

// A project that the check finds wrong is exported only when the user,
// told how many errors there are, says so.
void TestExports::projectExportsAskWhenTheCheckFindsErrors()
{
    QFETCH(QString, command);
    QFETCH(QString, output);
    // An unsaved edit counts: pin 2 takes pin 1's name.
    DocumentWindow *document = viewOf(m_host->documents->openDocument(path("b1.st")));
    QVERIFY(document);
    // The file on disk still says Door. The one error reported below can only come from the table
    // in the open window, so the check must look at open documents before files.
    document->table()->setSignal(0, 1, "X ref");
    std::unique_ptr<ExportController> controller;
    // Only the rows named after a document format need a controller of their own. For the others
    // run() picks one that init() made.
    if (const BookFormat *format = findDocumentFormat(command))
        controller = makeExport(format->actionName);
    const auto run = [&] {
        if (command == "btb")
            runExport(m_btbSave.get());
        else if (command == "btb add")
            runExport(m_btbAdd.get());
        else if (command == "xlsx")
            runExport(m_xlsxProject.get());
        else
            runExport(controller.get());
    };

    // Queued once for both runs. After No the save dialog must not open, so the name is still
    // there for the second run.
    m_dialogs->fileNames << path(output);
    m_dialogs->answers << QMessageBox::No;
    run();
    QCOMPARE(m_dialogs->questions,
             QStringList{ QStringLiteral("Проверка проекта нашла ошибок: 1 (\"Проверить проект\" покажет их).\n"
                                         "Экспортировать всё равно?") });
    QVERIFY(m_dialogs->fileDialogTitles.isEmpty());
    QVERIFY(!QFile::exists(path(output)));

    m_dialogs->answers << QMessageBox::Yes;
    run();
    // The export's own questions (the .btb's about the name twice) follow.
    QCOMPARE(m_dialogs->questions.value(1), m_dialogs->questions.value(0));
    // One title after two runs: the refused run asked for no file name, the accepted one asked
    // once.
    QCOMPARE(m_dialogs->fileDialogTitles.size(), 1);
    QVERIFY(QFile::exists(path(output)));
}

void TestExports::exportActionsWaitWhileEitherFormatRuns_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("output");
    QTest::newRow("Word") << "doc"
                          << "ActionExportToWord"
                          << "out.docx";
    QTest::newRow("PDF") << "pdf"
                         << "ActionExportToPdf"
                         << "out.pdf";
}

void TestExports::exportActionsWaitWhileEitherFormatRuns()
{
    QFETCH(QString, format);
    QFETCH(QString, action);
    QFETCH(QString, output);
    replaceTheRoomsByTheMainWindow();
    const MainActions &actions = m_form->actions();
    ExportController *controller = m_form->projectExport(action);
    QVERIFY(controller);
    // Connected before the action is triggered, since the test gets no other notice that the
    // worker has ended.
    QSignalSpy finished(controller, &ExportController::finished);
    m_dialogs->fileNames << path(output);
    m_form->show();
    // The bar can only be visible once the window is, so the window has to be on screen before the
    // bar is watched.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QVERIFY(!m_form->progressBar()->isVisible());
    actions.byName(action)->trigger();
    // The toolbar shows its bar while the export runs, and only then.
    QTRY_VERIFY(m_form->progressBar()->isVisible());
    // One export at a time: both formats wait while either runs.
    QVERIFY(!m_form->exportIdle());
    QVERIFY(!actions.byName("ActionExportToWord")->isEnabled());
    QVERIFY(!actions.byName("ActionExportToPdf")->isEnabled());
    QVERIFY(finished.wait(20000));
    QVERIFY(m_form->exportIdle());
    QVERIFY(actions.byName("ActionExportToWord")->isEnabled());
    QVERIFY(actions.byName("ActionExportToPdf")->isEnabled());
    QTRY_VERIFY(!m_form->progressBar()->isVisible());
    QVERIFY(QFile::exists(path(output)));
    QVERIFY(m_dialogs->messages.isEmpty());
}

void TestExports::cancelledRunLeavesTheFileAsItWas_data()
{
    QTest::addColumn<bool>("destroy");
    QTest::addColumn<bool>("click");
    QTest::newRow("cancel") << false << false;
    QTest::newRow("bar clicked") << false << true;
    QTest::newRow("controller destroyed") << true << false;
}

// The worker reads each board through a call to the main thread. Cancelled
// while it waits for one (the main thread is busy here and answers none),
// it must give up the call rather than wait for ever, and write nothing.
void TestExports::cancelledRunLeavesTheFileAsItWas()
{
    QFETCH(bool, destroy);
    QFETCH(bool, click);
    // The file exists beforehand with an entry of its own. Anything the cancelled run wrote would
    // show as a difference from these lines.
    m_dir->writeLines("out.btb", { "[Bits]", "Old=In_X,0," });
    const QStringList before = btbLines("out.btb");
    m_dialogs->fileNames << path("out.btb");
    QSignalSpy finished(m_btbAdd.get(), &ExportController::finished);
    m_btbAdd->exportProject();
    QVERIFY(m_btbAdd->isRunning());
    // Sleeping instead of running the event loop gives the worker time to reach its call to the
    // main thread while that call cannot be answered.
    QThread::msleep(200);
    QElapsedTimer timer;
    timer.start();
    if (destroy) {
        // No signal to wait for here: the destructor itself has to end the worker, and the timer
        // measures how long that takes.
        m_btbAdd.reset();
    } else {
        if (click)
            QTest::mouseClick(m_bar, Qt::LeftButton);
        else
            m_btbAdd->cancel();
        // A cancelled run reports finished as well. It must arrive through the event loop after
        // the click or cancel() has returned, because wait() does not count earlier signals.
        QVERIFY(finished.wait(20000));
        QVERIFY(!m_btbAdd->isRunning());
        QVERIFY(!m_bar->isVisible());
    }
    // This is the real limit for all three rows. The 20 seconds above only keep the test from
    // hanging.
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    settle();
    QCOMPARE(btbLines("out.btb"), before);
    QVERIFY(m_dialogs->messages.isEmpty());
    // Cancelling is neither a success nor an error, so there is no line about a written file here
    // and no message box above.
    QVERIFY(m_host->window->statusBar()->currentMessage().isEmpty());
}

void TestExports::documentCommandsFollowTheActiveDocument()
{
    replaceTheRoomsByTheMainWindow();
    const MainActions &actions = m_form->actions();
    // The window has a project but no open document yet, and a loaded project alone must not
    // enable the document commands.
    QVERIFY(!actions.printAction->isEnabled());
    QVERIFY(!actions.printPreviewAction->isEnabled());
    QVERIFY(!actions.exportDocumentToExcelAction->isEnabled());
    QVERIFY(viewOf(m_form->documentManager()->openDocument(path("b1.st"))));
    QVERIFY(actions.printAction->isVisible());
    QVERIFY(actions.printAction->isEnabled());
    QVERIFY(actions.printPreviewAction->isEnabled());
    QCOMPARE(actions.printAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QVERIFY(actions.exportDocumentToExcelAction->isEnabled());

    // The actions reach their rooms.
    m_dialogs->printerFiles << path("printed.pdf");
    actions.printAction->trigger();
    QVERIFY(QFile::exists(path("printed.pdf")));
    m_dialogs->fileNames << path("m.xlsx");
    // Only the project's export runs on a worker and needs this spy. Printing and the document's
    // own export are finished when trigger() returns, so their files are checked at once.
    QSignalSpy exported(m_form->projectExport("ActionExportProjectToExcel"), &ExportController::finished);
    actions.exportProjectToExcelAction->trigger();
    QVERIFY(exported.wait(20000));
    QVERIFY(QFile::exists(path("m.xlsx")));
    m_dialogs->fileNames << path("b1.xlsx");
    actions.exportDocumentToExcelAction->trigger();
    QVERIFY(QFile::exists(path("b1.xlsx")));
    QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join('\n')));
}

// The test class is declared in this source file, so its moc output has to be included here, after
// the class, for the slots and signals to link.
QTEST_MAIN(TestExports)
#include "test_exports.moc"
