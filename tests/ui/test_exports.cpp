#include "common/pdftext.h"
#include "core/board/boardlibrary.h"
#include "core/doc/signaltable.h"
#include "core/doc/signaltablefile.h"
#include "core/settings/appsettings.h"
#include "core/text/linefile.h"
#include "scripteddialogs.h"
#include "testfolder.h"
#include "ui/btb/btbcommands.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/documentwindow.h"
#include "ui/export/documentexportcontroller.h"
#include "ui/export/exportprogressbar.h"
#include "ui/main/mainactions.h"
#include "ui/main/mainform.h"
#include "ui/print/documentprinter.h"
#include "ui/project/projectcontroller.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPrinter>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

// The two exports as the window runs them: over a project loaded in the
// project window, with the documents of its boards opened as windows.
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
    void excelExportWritesTheProjectOrTheActiveDocument();

private:
    QString path(const QString &name) const { return m_dir->path(name); }
    QStringList btbLines(const QString &name) const;
    // Runs command with the window's real file dialog, which is looked at
    // and cancelled: 1 when it would ask before replacing an existing
    // file, 0 when not, -1 when no file dialog came up.
    int fileDialogConfirmsReplacing(const std::function<void()> &command);

    std::unique_ptr<TestFolder> m_dir;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<MainForm> m_form;
};

void TestExports::init()
{
    m_dir = std::make_unique<TestFolder>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    const QStringList library = { "1", "DI8", "8;0", "0;0", "1", "3 X1", "input", "0~0;0~1;555~0;" };
    m_dir->writeLines("lib.pl", library);
    m_dir->writeLines("pult.txt", { "Start=PULT_in,3,кнопка" });
    m_dir->writeLines("sys.txt", { "Ready=SYS_out,1," });

    BoardLibrary boards;
    QString error;
    QVERIFY(BoardLibrary::parse(library, "lib.pl", &boards, &error));
    SignalTable table;
    table.buildFromBoard(boards.findBoard("DI8"));
    table.setBaseAddress(0x300);
    table.setSignal(0, 0, "X ref");
    table.setComment(0, 0, "switch");
    table.setSignal(0, 1, "Door");
    QVERIFY(SignalTableFile::write(path("b1.st"), &table, &error));
    m_dir->writeLines("m.prk", { QStringLiteral("Станок"), "1", "2", "DI8?" + path("b1.st") + "?300", "1;2;0;0;0;0;" });

    AppSettings settings;
    settings.boardLibraryFileName = path("lib.pl");
    settings.lathePanelFileName = path("pult.txt");
    settings.boschPanelFileName = path("pult.txt");
    settings.sysFileName = path("sys.txt");
    m_dir->writeSettings(settings);
    m_form = std::make_unique<MainForm>(m_dir->settingsFile());
    QVERIFY(m_form->projectController()->loadProject(path("m.prk")));
}

void TestExports::cleanup()
{
    m_form.reset();
    m_dialogs.reset();
    m_dir.reset();
}

void TestExports::exportRunsInTheBackgroundAndReturnsToIdle_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("dialogTitle");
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
    m_dialogs->fileNames << path(output);
    DocumentExportController *controller = m_form->documentExport(format);
    QVERIFY(controller);
    QSignalSpy finished(controller, &DocumentExportController::finished);
    m_form->actions().byName(format == "pdf" ? "ActionExportToPdf" : "ActionExportToWord")->trigger();
    // One export at a time: both formats wait while either runs.
    QVERIFY(!m_form->exportIdle());
    QVERIFY(!m_form->actions().byName("ActionExportToWord")->isEnabled());
    QVERIFY(!m_form->actions().byName("ActionExportToPdf")->isEnabled());
    QVERIFY(finished.wait(20000));
    QVERIFY(m_form->exportIdle());
    QVERIFY(m_form->actions().byName("ActionExportToWord")->isEnabled());
    QVERIFY(m_form->actions().byName("ActionExportToPdf")->isEnabled());
    QCOMPARE(m_form->progressBar()->text(), QStringLiteral("OK"));
    QCOMPARE(m_dialogs->fileDialogTitles, QStringList{ dialogTitle });
    QVERIFY(m_dialogs->messages.isEmpty());
    QFile written(path(output));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.read(fileStart.size()), fileStart);
    // The board's table was read from its file: no window opened for it.
    QVERIFY(m_form->documentManager()->documents().isEmpty());
    if (format == "pdf") {
        const QString text = PdfText::fileText(path(output));
        QVERIFY2(text.indexOf("X ref") >= 0 && text.indexOf("Door") > text.indexOf("X ref"), qPrintable(text));
    }
}

void TestExports::exportCancelledInTheSaveDialogWritesNothing_data()
{
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<QString>("dialogTitle");
    QTest::newRow("Word") << false << QStringLiteral("Куда сохранить документ Word?");
    QTest::newRow("PDF") << true << QStringLiteral("Куда сохранить документ PDF?");
}

void TestExports::exportCancelledInTheSaveDialogWritesNothing()
{
    QFETCH(bool, pdf);
    QFETCH(QString, dialogTitle);
    // No file name queued: the save dialog is answered with Cancel.
    (pdf ? m_form->actions().byName("ActionExportToPdf") : m_form->actions().byName("ActionExportToWord"))->trigger();
    QCOMPARE(m_dialogs->fileDialogTitles, QStringList{ dialogTitle });
    QVERIFY(m_form->exportIdle());
    QCOMPARE(m_form->progressBar()->text(), QStringLiteral("OK"));
    // Neither a document nor a temporary file of one.
    QCOMPARE(QDir(m_dir->folder()).entryList({ "*.docx*", "*.pdf*" }, QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(m_dialogs->messages.isEmpty());
}

void TestExports::btbExportWritesTheProjectsBoards()
{
    m_dialogs->fileNames << path("out.btb");
    m_form->btbCommands()->saveToBtb();
    QStringList lines;
    QString error;
    QVERIFY(LineFile::readLines(path("out.btb"), &lines, &error));
    QVERIFY2(lines.contains("In_DI8=STOJK,0,768,8,0"), qPrintable(lines.join('\n')));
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
    Dialogs::install(nullptr);
    int confirms = -1;
    QTimer poll;
    poll.setInterval(10);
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
    QCOMPARE(fileDialogConfirmsReplacing([this] { m_form->btbCommands()->saveToBtb(); }), 1);
    QCOMPARE(fileDialogConfirmsReplacing([this] { m_form->btbCommands()->addToBtb(); }), 0);
}

void TestExports::addToBtbAnswersTheRestOfTheRunAtOnce()
{
    m_dialogs->fileNames << path("out.btb");
    m_form->btbCommands()->saveToBtb();
    QVERIFY(m_dialogs->questions.isEmpty());
    m_dir->writeLines("pult.txt", { "Start=PULT_in,4,другая" });

    // Yes and No answer one entry each, as ever.
    m_dialogs->fileNames << path("out.btb");
    m_dialogs->answers << QMessageBox::Yes << QMessageBox::No;
    m_form->btbCommands()->addToBtb();
    const int perEntry = m_dialogs->questions.size();
    QVERIFY2(perEntry > 6, qPrintable(m_dialogs->questions.join('\n')));
    for (const QString &question : m_dialogs->questions)
        QVERIFY2(question.endsWith(" существует! Изменить параметры?"), qPrintable(question));
    QCOMPARE(m_dialogs->buttons.value(0),
             QMessageBox::Yes | QMessageBox::No | QMessageBox::YesToAll | QMessageBox::NoToAll);
    QVERIFY(btbLines("out.btb").contains(QStringLiteral("Start=PULT_in,3,кнопка")));

    // "Нет для всех": one question, and nothing existing is changed.
    const QStringList before = btbLines("out.btb");
    m_dialogs->fileNames << path("out.btb");
    m_dialogs->answers << QMessageBox::NoToAll;
    m_form->btbCommands()->addToBtb();
    QCOMPARE(m_dialogs->questions.size(), perEntry + 1);
    QVERIFY(btbLines("out.btb").contains(QStringLiteral("Start=PULT_in,3,кнопка")));

    // "Да для всех": one question, and every existing entry is replaced.
    m_dialogs->fileNames << path("out.btb");
    m_dialogs->answers << QMessageBox::YesToAll;
    m_form->btbCommands()->addToBtb();
    QCOMPARE(m_dialogs->questions.size(), perEntry + 2);
    const QStringList after = btbLines("out.btb");
    QVERIFY(after.contains(QStringLiteral("Start=PULT_in,4,другая")));
    QVERIFY(!after.contains(QStringLiteral("Start=PULT_in,3,кнопка")));
    QVERIFY(m_dialogs->messages.isEmpty());
}

void TestExports::printWritesEveryConnectorPageWithItsSignals()
{
    QVERIFY(!m_form->actions().printAction->isEnabled());
    QVERIFY(!m_form->actions().printPreviewAction->isEnabled());
    DocumentWindow *document = m_form->documentManager()->openDocument(path("b1.st"));
    QVERIFY(document);
    QVERIFY(m_form->actions().printAction->isVisible());
    QVERIFY(m_form->actions().printAction->isEnabled());
    QVERIFY(m_form->actions().printPreviewAction->isEnabled());
    QCOMPARE(m_form->actions().printAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));

    // The print dialog's part: the user picks a PDF file as the printer.
    auto *printer = m_form->findChild<DocumentPrinter *>();
    QVERIFY(printer);
    printer->setPrinterChoice([this](QPrinter *chosen) {
        chosen->setOutputFormat(QPrinter::PdfFormat);
        chosen->setOutputFileName(path("printed.pdf"));
        return true;
    });
    m_form->actions().printAction->trigger();
    QCOMPARE(m_form->statusBar()->currentMessage(),
             QStringLiteral("Отправлено на печать: %1 (%2)").arg(path("b1.st"), path("printed.pdf")));
    const QString text = PdfText::fileText(path("printed.pdf"));
    QVERIFY2(text.contains(QStringLiteral("DI8  X1 input   базовый адрес - 300 (HEX)")), qPrintable(text));
    qsizetype at = 0;
    for (const QString &signal : { "X ref", "Door" }) {
        at = text.indexOf(signal, at);
        QVERIFY2(at >= 0, qPrintable(signal + " in " + text));
    }
}

void TestExports::excelExportWritesTheProjectOrTheActiveDocument()
{
    const MainActions &actions = m_form->actions();
    QVERIFY(!actions.exportDocumentToExcelAction->isEnabled());
    m_dialogs->fileNames << path("m.xlsx");
    actions.exportProjectToExcelAction->trigger();
    if (!m_dialogs->messages.isEmpty() && m_dialogs->messages.first().contains(QStringLiteral("недоступен")))
        QSKIP("this build has no Excel export");
    QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join('\n')));
    QVERIFY(QFile::exists(path("m.xlsx")));
    QCOMPARE(m_form->statusBar()->currentMessage(), QStringLiteral("Книга Excel записана: %1").arg(path("m.xlsx")));
    // The board's table was read from its file: no window opened for it.
    QVERIFY(m_form->documentManager()->documents().isEmpty());
    QVERIFY(!actions.exportDocumentToExcelAction->isEnabled());
    // The file menu's command writes the document the user opened.
    QVERIFY(m_form->documentManager()->openDocument(path("b1.st")));
    QVERIFY(actions.exportDocumentToExcelAction->isEnabled());
    m_dialogs->fileNames << path("b1.xlsx");
    actions.exportDocumentToExcelAction->trigger();
    QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join('\n')));
    QVERIFY(QFile::exists(path("b1.xlsx")));
    QCOMPARE(m_dialogs->fileDialogTitles.last(), QStringLiteral("Экспортировать в Excel"));
}

QTEST_MAIN(TestExports)
#include "test_exports.moc"
