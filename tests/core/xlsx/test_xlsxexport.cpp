/*
 * Exports a small project to a temporary folder, reads the workbook back and compares sheet names,
 * cell texts, locks, fills and widths with the project it came from. The fixture holds the
 * project, its tables in memory and a prompt that records messages; a project export calls start()
 * first and run() only once that has succeeded. The failure and cancel tests put known bytes at
 * the target beforehand, then check that those bytes and the folder listing are unchanged. Two
 * tests go round the project run: one exports a single table, the other drives the workbook writer
 * directly.
 */
#include "workbookreadback.h"

#include "common/memorydocuments.h"
#include "common/recordingprompt.h"
#include "core/book/exportsteps.h"
#include "core/doc/signaltable.h"
#include "core/project/project.h"
#include "core/xlsx/workbookwriter.h"
#include "core/xlsx/xlsxexportrun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

using WorkbookReadback::Cell;
using WorkbookReadback::Sheet;

// byteNo and bitNo decide what the Bit column shows: 2 and 7 give "2.7", a byteNo of -2 gives
// "+24V", and kInfoOnlyByte in both leaves it blank.
Pin pin(const QString &label, int byteNo, int bitNo, const QString &signal, const QString &auxText = {},
        const QString &comment = {})
{
    Pin p;
    p.pinLabel = label;
    p.byteNo = byteNo;
    p.bitNo = bitNo;
    p.signal = signal;
    p.auxText = auxText;
    p.comment = comment;
    return p;
}

// Two connectors with every kind of pin and texts a spreadsheet would
// otherwise take for numbers or formulas.
std::unique_ptr<SignalTable> makeTable(const QString &boardName, int address)
{
    auto table = std::make_unique<SignalTable>();
    // The address goes in as a number and comes out as hexadecimal text, so 0xAB0 is expected as
    // "AB0" in F1.
    table->setHeader(boardName, 1, 0, 0, 0, address);
    Connector x1;
    x1.name = QStringLiteral("X1");
    // These pins fill rows 3 to 6 of a board sheet in this order. The tests name cells by
    // reference, so inserting or moving a pin shifts every reference below it.
    x1.pins = { pin("01", 0, 0, "Вход 1", "Доп", "Комментарий к входу"), pin("02", -2, Pin::kInfoOnlyByte, "+24V"),
                pin("03", Pin::kInfoOnlyByte, Pin::kInfoOnlyByte, "Лампа"), pin("04", 2, 7, "=SUM(A1)") };
    Connector x2;
    x2.name = QStringLiteral("X2");
    x2.pins = { pin("1", 1, 3, "123") };
    table->setConnectors({ x1, x2 });
    return table;
}

// A file that cannot be opened gives the same empty result as an empty one, so callers compare
// against content that is not empty.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs that. A failed open ends only this helper; the calling
// test is marked as failed but carries on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Each test gets its own project, documents, prompt and folder, so a test may remove a document or
// change a row without affecting the others.
class XlsxExportTest : public testing::Test
{
protected:
    XlsxExportTest()
    {
        m_project.setProjectKind(Project::RackAndCan);
        m_project.setMachineName(QStringLiteral("Станок 1"));
        // Both rack rows are named DI on purpose: their sheets would otherwise get the same name,
        // which makes the export number the second one.
        m_project.setRows(Project::RackGrid, { { "DI", "a.st", "AB0" }, { "DI", "b.st", "310" } });
        m_project.setRows(Project::CanGrid, { { "AX", "c.st", "" } });
        // The names given here must match the file column of the rows above, as the board's table
        // is found by that name.
        m_documents.add("a.st", makeTable("DI", 0xAB0));
        m_documents.add("b.st", makeTable("DI", 0x310));
        m_documents.add("c.st", makeTable("AX", 0));
    }

    QString path(const char *name = "out.xlsx") const { return m_dir.filePath(QString::fromLatin1(name)); }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
    // export the read still takes place, and the caller's own checks then fail as well.
    WorkbookReadback::Workbook exportProject()
    {
        XlsxExportRun command(m_project, m_documents, m_prompt);
        EXPECT_TRUE(command.start());
        QString error;
        EXPECT_TRUE(command.run(path(), {}, &error)) << error.toStdString();
        return WorkbookReadback::read(path());
    }

    Project m_project;
    MemoryDocuments m_documents;
    RecordingPrompt m_prompt;
    QTemporaryDir m_dir;
};

// Rows count from 1, as in cell references: row(sheet, 7, "AB") reads A7 and B7 and returns their
// texts in that order.
QStringList row(const Sheet &sheet, int number, const QString &columns = QStringLiteral("ABCDEF"))
{
    QStringList texts;
    for (const QChar column : columns)
        texts << sheet.cell(column + QString::number(number)).text;
    return texts;
}

} // namespace

// The rack boards come before the CAN board, in row order. The second DI sheet becomes "STOJK DI
// (2)", and a successful export shows no message.
TEST_F(XlsxExportTest, SheetsFollowTheProjectSheetThenTheBoardWalk)
{
    const WorkbookReadback::Workbook book = exportProject();
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    EXPECT_EQ(book.names(), (QStringList{ "Проект", "STOJK DI", "STOJK DI (2)", "CAN AX" }));
    EXPECT_TRUE(m_prompt.messages.isEmpty());
}

TEST_F(XlsxExportTest, BoardSheetIdentifiesTheBoardAndListsEveryPinAsText)
{
    // Index 0 is the project sheet, so 1 is the first rack board, a.st.
    const Sheet sheet = exportProject().sheets.value(1);
    EXPECT_EQ(row(sheet, 1), (QStringList{ "Плата", "DI", "Файл", "a.st", "Адрес", "AB0" }));
    EXPECT_EQ(row(sheet, 2), (QStringList{ "Разъём", "Контакт", "Сигнал", "Текст 2", "Комментарий", "Бит" }));
    EXPECT_EQ(row(sheet, 3), (QStringList{ "X1", "01", "Вход 1", "Доп", "Комментарий к входу", "0.0" }));
    EXPECT_EQ(row(sheet, 4), (QStringList{ "X1", "02", "+24V", "", "", "+24V" }));
    EXPECT_EQ(row(sheet, 5), (QStringList{ "X1", "03", "Лампа", "", "", "" }));
    EXPECT_EQ(row(sheet, 6), (QStringList{ "X1", "04", "=SUM(A1)", "", "", "2.7" }));
    // The second connector follows the first without a gap: four pins of X1 take rows 3 to 6, X2
    // starts at row 7, and row 8 must be empty.
    EXPECT_EQ(row(sheet, 7), (QStringList{ "X2", "1", "123", "", "", "1.3" }));
    EXPECT_TRUE(sheet.cells.value("A8").text.isEmpty());
    // Equal texts are not enough here. Stored as a number, "01" would lose its zero, and
    // "=SUM(A1)" stored as a formula would be calculated, so the cell type is checked too.
    for (const char *ref : { "B3", "B7", "C6", "C7", "F1" })
        EXPECT_TRUE(sheet.cell(ref).isString) << ref;
}

TEST_F(XlsxExportTest, OnlyTheTextsOfThePinsCanBeChanged)
{
    const Sheet sheet = exportProject().sheets.value(1);
    EXPECT_TRUE(sheet.isProtected);
    // The two frozen rows are the board line and the column headings; pins start at row 3.
    EXPECT_EQ(sheet.frozenRows, 2);
    // Editable: white and unlocked, blank cells included.
    for (const char *ref : { "A3", "B3", "C3", "D3", "E3", "D4", "C5", "E5", "D7" }) {
        // Row 4 is the +24V pin, of which only the second text D4 is open. Row 5 is the
        // information pin, whose signal and comment can both be edited.
        EXPECT_FALSE(sheet.cell(ref).locked) << ref;
        EXPECT_TRUE(sheet.cell(ref).fill.isEmpty()) << ref;
    }
    // Read-only: grey and locked; the fixed pin's signal and comment too.
    for (const char *ref : { "A1", "F1", "A2", "F2", "F3", "C4", "E4", "F4", "F5" }) {
        EXPECT_TRUE(sheet.cell(ref).locked) << ref;
        EXPECT_FALSE(sheet.cell(ref).fill.isEmpty()) << ref;
    }
    // Wide enough for the longest text of each column.
    EXPECT_GE(sheet.widths.value(4), QStringLiteral("Комментарий к входу").size());
    // Widths are keyed by column from 0: 4 is column E with the 19-character comment, and 1 is
    // column B, where the heading is longer than any label.
    EXPECT_GE(sheet.widths.value(1), QStringLiteral("Контакт").size());
}

// Rows 1 and 2 describe the project, row 4 holds the headings and the boards follow from row 5,
// rack first. The last column tells which grid a board came from.
TEST_F(XlsxExportTest, ProjectSheetListsTheMachineAndItsBoardRows)
{
    const Sheet sheet = exportProject().sheets.value(0);
    EXPECT_EQ(row(sheet, 1, "AB"), (QStringList{ "Станок", "Станок 1" }));
    EXPECT_EQ(row(sheet, 2, "AB"), (QStringList{ "Тип проекта", "Стойка и CAN" }));
    EXPECT_EQ(row(sheet, 4, "ABCD"), (QStringList{ "Плата", "Файл", "Адрес", "Размещение" }));
    EXPECT_EQ(row(sheet, 5, "ABCD"), (QStringList{ "DI", "a.st", "AB0", "STOJK" }));
    EXPECT_EQ(row(sheet, 6, "ABCD"), (QStringList{ "DI", "b.st", "310", "STOJK" }));
    EXPECT_EQ(row(sheet, 7, "ABCD"), (QStringList{ "AX", "c.st", "", "CAN" }));
    EXPECT_TRUE(sheet.isProtected);
}

TEST_F(XlsxExportTest, RowWithoutFileNameStopsTheCommandWithBothMessages)
{
    // Only the file name is blanked; the board name stays because the first message has to name
    // the board.
    m_project.setRow(Project::CanGrid, 0, { "AX", "", "" });
    XlsxExportRun command(m_project, m_documents, m_prompt);
    EXPECT_FALSE(command.start());
    EXPECT_EQ(m_prompt.messages,
              (QStringList{ QStringLiteral("Нет имени файла для платы AX"),
                            QStringLiteral("Для экспорта неоходимы имена файлов для всех плат в проекте!") }));
}

TEST_F(XlsxExportTest, FailedRunLeavesTheTargetAndTheFolderAsTheyWere)
{
    writeFile(path(), "old workbook");
    XlsxExportRun command(m_project, m_documents, m_prompt);
    // All documents are still present, so start() succeeds and the failure can only come from
    // run().
    ASSERT_TRUE(command.start());
    // The last board's document goes away while the workbook is written.
    m_documents.remove("c.st");
    QString error;
    EXPECT_FALSE(command.run(path(), {}, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("c.st: "))) << error.toStdString();
    EXPECT_EQ(contentOf(path()), QByteArray("old workbook"));
    // The listing must hold the target alone: a partly written workbook left beside it would show
    // up here.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{ "out.xlsx" });
}

// A cancel is honoured between steps, wherever it falls, and leaves the
// target as it was; a run never cancelled makes exactly stepCount() steps.
TEST_F(XlsxExportTest, CancelledRunLeavesTheTargetAsItWas)
{
    writeFile(path(), "old workbook");
    // Counted by the complete run below, then used as the upper bound of the cancel loop.
    int steps = 0;
    {
        XlsxExportRun command(m_project, m_documents, m_prompt);
        ASSERT_TRUE(command.start());
        ExportSteps counted([&] { ++steps; }, command.cancelFlag());
        DirectCalls calls;
        ASSERT_EQ(command.run(path("whole.xlsx"), counted, calls).status, ProjectRun::Result::Status::Done);
        EXPECT_EQ(steps, command.stepCount());
    }
    // Cancels in turn during each step but the last, which has no step after it: with five steps,
    // cancelAt runs from 1 to 4.
    for (int cancelAt = 1; cancelAt < steps; ++cancelAt) {
        // A cancel is kept in the command, so every round needs a new one.
        XlsxExportRun command(m_project, m_documents, m_prompt);
        ASSERT_TRUE(command.start());
        int step = 0;
        ExportSteps cancelling(
                [&] {
                    if (++step == cancelAt)
                        command.cancel();
                },
                command.cancelFlag());
        DirectCalls calls;
        EXPECT_EQ(command.run(path(), cancelling, calls).status, ProjectRun::Result::Status::Cancelled) << cancelAt;
        EXPECT_EQ(contentOf(path()), QByteArray("old workbook"));
    }
    // whole.xlsx comes from the complete run; the cancelled runs must add nothing to the folder.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), (QStringList{ "out.xlsx", "whole.xlsx" }));
}

TEST_F(XlsxExportTest, RefusesTargetsThatAreInputsOrNoFiles)
{
    writeFile(path("a.st"), "table");
    XlsxExportRun command(m_project, m_documents, m_prompt);
    ASSERT_TRUE(command.start());
    QString error;
    // The second argument lists the input files. The target is one of them, so writing would
    // destroy the table being exported.
    EXPECT_FALSE(command.run(path("a.st"), { path("a.st") }, &error));
    EXPECT_EQ(contentOf(path("a.st")), QByteArray("table"));
    // Cleared so that the check below sees only the message of the second call.
    error.clear();
    EXPECT_FALSE(command.run(m_dir.path(), {}, &error));
    EXPECT_TRUE(error.startsWith(m_dir.path() + QStringLiteral(": "))) << error.toStdString();
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{ "a.st" });
}

TEST_F(XlsxExportTest, DocumentAloneIsOneSheetNamedAfterItsBoard)
{
    SignalTable *table = m_documents.documentForFile("a.st");
    // A full path is set, yet D1 is expected to show just "a.st".
    table->setFileName(QStringLiteral("/machines/m1/a.st"));
    QString error;
    ASSERT_TRUE(XlsxExportRun::exportDocument(*table, path(), {}, &error)) << error.toStdString();
    const WorkbookReadback::Workbook book = WorkbookReadback::read(path());
    // Without a project there is no project sheet, and the sheet name carries no placement such as
    // "STOJK".
    ASSERT_EQ(book.names(), QStringList{ "DI" });
    EXPECT_EQ(row(book.sheets.first(), 1), (QStringList{ "Плата", "DI", "Файл", "a.st", "Адрес", "AB0" }));
    EXPECT_EQ(book.sheets.first().cell("C3").text, QStringLiteral("Вход 1"));
}

TEST(WorkbookWriter, FailedWriteLeavesTheTargetAsItWasAndNamesIt)
{
    // A folder cannot be replaced by a file: the write fails after the
    // whole workbook was made.
    QTemporaryDir dir;
    const QString target = dir.filePath("book.xlsx");
    ASSERT_TRUE(QDir(dir.path()).mkdir("book.xlsx"));
    // The file inside shows whether the folder was emptied or replaced during the failed commit.
    writeFile(target + "/kept.txt", "kept");
    WorkbookWriter writer(target);
    ASSERT_TRUE(writer.addSheet("S"));
    writer.write(0, 0, "text", WorkbookWriter::Style::Editable);
    QString error;
    EXPECT_FALSE(writer.commit(&error));
    EXPECT_TRUE(error.startsWith(target + QStringLiteral(": не удаётся записать файл: "))) << error.toStdString();
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_EQ(contentOf(target + "/kept.txt"), QByteArray("kept"));
    // Folders are listed as well as files, so the target itself appears and any leftover temporary
    // file would stand beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{ "book.xlsx" });
}
