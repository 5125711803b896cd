/*
 * Checks how edited board sheets are turned into a preview of changes and refusals, and how that
 * preview is applied to a signal table. Sheets are built in memory, and the tables come from a map
 * instead of from disk. Each preview looks up the sheet's board in the project, reads its table,
 * and compares the pin rows with it; most tests then compare the described lines, changes first
 * and refusals after them. The last test applies a preview and shows that an edit made in between
 * is kept.
 */
#include "common/qtprint.h"
#include "core/diff/tablesource.h"
#include "core/doc/signaltable.h"
#include "core/project/project.h"
#include "core/xlsx/workbook.h"
#include "core/xlsx/xlsximport.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

Pin pin(const char *label, int byteNo, int bitNo, const char *signal = "")
{
    Pin p;
    p.pinLabel = u(label);
    p.byteNo = byteNo;
    p.bitNo = bitNo;
    p.signal = u(signal);
    return p;
}

// X1: two bits labelled with leading zeros, "+24V", an information pin,
// "Общ. станка";
// X2: two outputs labelled 1 and 2.
Board importBoard()
{
    Board board;
    board.name = u("PLX");
    board.inputCount = 8;
    board.outputCount = 8;
    Connector x1;
    x1.name = u("X1");
    x1.isInput = true;
    // Labels, not positions, are what a sheet refers to. "01" and "02" have leading zeros to test
    // matching against plain numbers; pins 3 and 5 carry fixed signals that an import may not
    // change, while pin 4 accepts both a signal and a second text.
    x1.pins = { pin("01", 0, 0), pin("02", 0, 1), pin("3", -2, 1024, "+24V"), pin("4", 1024, 1024),
                pin("5", -1, 1024, "Общ. станка") };
    Connector x2;
    x2.name = u("X2");
    x2.pins = { pin("1", 1, 0), pin("2", 1, 1) };
    board.connectors = { x1, x2 };
    return board;
}

// Serves tables by file name and reports a name it does not know as a file that cannot be opened,
// so a read failure can be tested without touching the disk.
class MapTables : public TableSource
{
public:
    std::unique_ptr<SignalTable> read(const QString &fileName, QString *problem) override
    {
        // value() gives a null pointer for a name that is not in the map.
        const SignalTable *table = tables.value(fileName);
        if (!table) {
            *problem = fileName + u(": не удаётся открыть файл");
            return nullptr;
        }
        // The caller owns what it gets, so it receives a new table filled from the registered one,
        // which stays as it was.
        auto copy = std::make_unique<SignalTable>();
        copy->adoptContent(*table);
        return copy;
    }

    // The pointers are not owned: the tables must live as long as they are registered here.
    QHash<QString, const SignalTable *> tables;
};

using Rows = QVector<QStringList>;

// A sheet whose rows are numbered from 1; empty texts leave their cells out,
// "#..." is a formula error and "=" a formula without a computed value.
Worksheet sheet(const QString &name, const Rows &rows)
{
    Worksheet result;
    result.name = name;
    for (int r = 0; r < rows.size(); ++r) {
        WorkbookRow row;
        // The number comes from the position in the list, not from the rows kept. If the second
        // row is empty it is dropped, but the third is still row 3, so refusals name the right
        // cell.
        row.number = r + 1;
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const QString &text = rows.at(r).at(c);
            // A blank cell is therefore missing from the row, not present with an empty text. For
            // a listed pin the import takes that as an empty text: a row without its comment
            // clears the comment.
            if (text.isEmpty())
                continue;
            // The column counts from 0, so 0 is column A. The last value marks the cell as an
            // error, as for "#N/A".
            WorkbookCell cell{ c, text, text.startsWith(u("#")) };
            if (text == u("=")) {
                // The cell is kept although its text is empty, so a row holding nothing but such a
                // formula still counts as filled and gets refused.
                cell.text.clear();
                cell.isUncalculated = true;
            }
            row.cells.append(cell);
        }
        if (!row.cells.isEmpty())
            result.rows.append(row);
    }
    return result;
}

// A board sheet as the export writes it, with the pin rows given.
Worksheet boardSheet(const QString &name, const QString &type, const QString &file, const Rows &pins)
{
    // Two heading rows come first, so the first pin row is sheet row 3 and the third is row 5,
    // which is where a refusal such as "B5" comes from. The address is 300 for every board, b.st
    // included.
    Rows rows{ { u("Плата"), type, u("Файл"), file, u("Адрес"), u("300") },
               { u("Разъём"), u("Контакт"), u("Сигнал"), u("Текст 2"), u("Комментарий"), u("Бит") } };
    return sheet(name, rows + pins);
}

// A symbolic link at link to target; false where there are none (Windows
// makes a shortcut file instead, which no file system call follows).
bool makeLink(const QString &target, const QString &link)
{
#ifdef Q_OS_WIN
    Q_UNUSED(target);
    Q_UNUSED(link);
    return false;
#else
    // Returns false as well when the link cannot be created, in which case the caller just leaves
    // that variant out.
    return QFile::link(target, link);
#endif
}

// The project has one board type, PLX, used twice: a.st in the rack and b.st on CAN. Tests change
// the map or the grids to set up their own case.
class XlsxImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_board = importBoard();
        for (SignalTable *table : { &m_a, &m_b })
            table->buildFromBoard(&m_board);
        // The indexes are connector and pin, both from 0: (0, 0) is X1/01 and (1, 0) is X2/1. KN1
        // with its comment and LAMP are the only texts set here, and the expected changes are
        // measured against them.
        m_a.setSignal(0, 0, u("KN1"));
        m_a.setComment(0, 0, u("кнопка"));
        m_b.setSignal(1, 0, u("LAMP"));
        // The keys repeat the file names of the project rows below; a row whose name is missing
        // from the map leads to a read failure.
        m_tables.tables = { { u("a.st"), &m_a }, { u("b.st"), &m_b } };
        m_project.setProjectKind(Project::RackAndCan);
        m_project.setRows(Project::RackGrid, { { u("PLX"), u("a.st"), u("300") } });
        m_project.setRows(Project::CanGrid, { { u("PLX"), u("b.st"), u("") } });
    }

    // Compares the sheets with the current project and tables and changes neither. "in.xlsx" is
    // only a name here; no such file is opened.
    XlsxImportPreview previewOf(const QVector<Worksheet> &sheets)
    {
        Workbook book;
        book.sheets = sheets;
        return XlsxImport::preview(book, u("in.xlsx"), m_project, m_tables);
    }

    // Declared before the tables, which are built from its address, so it is destroyed after them.
    Board m_board;
    SignalTable m_a, m_b;
    MapTables m_tables;
    Project m_project;
};

// One sheet of pin rows with the complete description expected for it.
struct ImportCase
{
    // Printed when the case fails, to tell which one it was.
    const char *name;
    Rows pins; // the pin rows of a sheet of a.st
    QStringList expected;
};

TEST_F(XlsxImportTest, ChangesAndRefusedCellsOfOneSheet)
{
    // The sheet's name appears in the messages only. The board is found by the file name in D1,
    // which is why other tests can call their sheets "a" or "b".
    const QString sheetName = u("СТОЙКА PLX");
    const QString heading = u("Плата a.st (PLX), лист \"СТОЙКА PLX\":");
    // Row numbers in the expected lines start at 3, after the two headings. In the case with many
    // refusals, "2" in row 11 and "02" in row 12 both mean pin X2/2, so the later row is refused
    // at B12. Character positions count from 1: the zero character after "KN" is at position 3. In
    // the last case the empty comment would have cleared the old one, but the refused signal drops
    // the whole row, so no change is listed.
    const ImportCase cases[] = {
        { "the sheet as exported changes nothing",
          { { u("X1"), u("01"), u("KN1"), u(""), u("кнопка"), u("0.0") }, { u("X1"), u("3"), u("+24V") } },
          { u("Изменений нет.") } },
        { "a number finds its label with leading zeros; empty rows and unknown columns are nothing",
          { { u("X1"), u("1"), u("KN1"), u("A1"), u("кнопка"), u("0.0") }, {}, { u("X2"), u("2"), u("Y2") } },
          { heading, u("  X1/01: второй текст: (пусто) → A1"), u("  X2/2: добавлен Y2") } },
        { "a signal moved from one pin to another",
          { { u("X1"), u("01"), u(""), u(""), u("") }, { u("X1"), u("02"), u("KN1"), u(""), u("кнопка") } },
          { heading, u("  перенесён KN1: a.st/X1/01 → a.st/X1/02") } },
        { "a fixed pin keeps its label, its blanks aside, and takes a second text",
          { { u("X1"), u("3"), u(" +24V "), u("питание") } },
          { heading, u("  X1/3: второй текст: (пусто) → питание") } },
        { "each refusal with its cell, the rest of the sheet taken",
          { { u("X3"), u("1"), u("A") },
            { u(""), u("1"), u("B") },
            { u("X1"), u("9"), u("C") },
            { u("X1"), u("3"), u("0V") },
            { u("X1"), u("5"), u("Общ. станка"), u(""), u("к") },
            { u("X1"), u("02"), u("IN@2") },
            { u("X1"), u("4"), u("中") },
            { u("X2"), u("1"), u("#N/A") },
            { u("X2"), u("2"), u("OUT2") },
            { u("X2"), u("02"), u("OUT3") } },
          { heading, u("  X2/2: добавлен OUT2"), u("Не принято:"),
            u("  Лист \"СТОЙКА PLX\", A3: у платы PLX нет разъёма \"X3\""),
            u("  Лист \"СТОЙКА PLX\", A4: не указан разъём"),
            u("  Лист \"СТОЙКА PLX\", B5: у разъёма X1 платы PLX нет контакта \"9\""),
            u("  Лист \"СТОЙКА PLX\", C6: сигнал постоянной цепи \"+24V\" не меняется"),
            u("  Лист \"СТОЙКА PLX\", E7: у постоянной цепи нет комментария"),
            u("  Лист \"СТОЙКА PLX\", C8: Символ \"@\" разделяет поля файла сигналов и не может стоять в сигнале "
              "или тексте."),
            u("  Лист \"СТОЙКА PLX\", C9: Текст не может быть сохранён: символ \"中\" (U+4E2D) в позиции 1 не "
              "представим в кодировке Windows-1251."),
            u("  Лист \"СТОЙКА PLX\", C10: ошибка в формуле: #N/A"),
            u("  Лист \"СТОЙКА PLX\", B12: контакт X2/2 уже указан в строке 11") } },
        { "texts no spreadsheet or signal table holds, formulas nothing has computed",
          { { u("X1"), u("01"), u("KN") + QChar(0) },
            { u("X1"), u("02"), u(""), u(""), u("a\tb") },
            { u("X2"), u("1"), QString(32768, u'S') },
            { u("X2"), u("2"), u("=") },
            { u(""), u(""), u("=") },
            { u("X1"), u("3"), u("+24V"), u("\x7f") },
            { u("X1"), u("4"), u("IN4"), u("X") } },
          { heading, u("  X1/4: добавлен IN4"), u("  X1/4: второй текст: (пусто) → X"), u("Не принято:"),
            u("  Лист \"СТОЙКА PLX\", C3: управляющий символ U+0000 в позиции 3 не может стоять в тексте"),
            u("  Лист \"СТОЙКА PLX\", E4: управляющий символ U+0009 в позиции 2 не может стоять в тексте"),
            u("  Лист \"СТОЙКА PLX\", C5: в ячейке 32768 знаков, а Excel вмещает не больше 32767"),
            u("  Лист \"СТОЙКА PLX\", C6: формула без вычисленного значения"),
            u("  Лист \"СТОЙКА PLX\", C7: формула без вычисленного значения"),
            u("  Лист \"СТОЙКА PLX\", D8: управляющий символ U+007F в позиции 1 не может стоять в тексте") } },
        { "a row with a refused cell is left out whole",
          { { u("X1"), u("01"), u("IN@"), u(""), u("") } },
          { u("Не принято:"),
            u("  Лист \"СТОЙКА PLX\", C3: Символ \"@\" разделяет поля файла сигналов и не может стоять в сигнале "
              "или тексте.") } },
    };
    // The cases do not affect each other, since a preview leaves the tables as they were.
    for (const ImportCase &c : cases) {
        const XlsxImportPreview preview = previewOf({ boardSheet(sheetName, u("PLX"), u("a.st"), c.pins) });
        // Joined into one text, so a missing, extra or misplaced line fails the same comparison
        // and the whole description is printed.
        EXPECT_EQ(XlsxImport::describe(preview).join(u("\n")), c.expected.join(u("\n"))) << c.name;
    }
}

TEST_F(XlsxImportTest, HeaderFoundByItsTextsInAnyOrder)
{
    // The heading row is the third one, after a gap, with its columns in another order. " КОНТАКТ
    // " must be recognised despite its capitals and blanks, and "Разъем" although it is spelt with
    // "е" instead of "ё". The unknown first column is ignored, so the last row reads as X2,
    // contact 1, signal L2.
    Rows rows{ { u("Плата"), u("PLX"), u("Файл"), u("b.st") },
               {},
               { u("примечание"), u("сигнал"), u(" КОНТАКТ "), u("Разъем") },
               { u("x"), u("L2"), u("1"), u("X2") } };
    const XlsxImportPreview preview = previewOf({ sheet(u("CAN"), rows) });
    EXPECT_EQ(XlsxImport::describe(preview),
              (QStringList{ u("Плата b.st (PLX), лист \"CAN\":"), u("  X2/1: LAMP → L2") }));
    ASSERT_EQ(preview.boards.size(), 1);
    // The sheet does not say where the board is placed; the grid comes from the project row that
    // names b.st.
    EXPECT_EQ(preview.boards[0].changes.first().place.grid, int(Project::CanGrid));
}

TEST_F(XlsxImportTest, SheetsRefusedWhole)
{
    // Keeps the comment "кнопка", so the only change an accepted sheet can give is KN1 to NEW.
    const Rows change{ { u("X1"), u("01"), u("NEW"), u(""), u("кнопка") } };
    // The order matters. The sheet "тип" names a.st but is refused for its board type, and that
    // does not use up the file: "a" is still accepted after it, and only "a снова" counts as a
    // repeat. The project sheet and the empty sheet are passed over without a message.
    const XlsxImportPreview preview = previewOf({
            sheet(u("Проект"), { { u("Станок"), u("ТС-1") } }),
            sheet(u("Лист1"), {}),
            boardSheet(u("чужой"), u("PLX"), u("c.st"), change),
            sheet(u("заметки"), { { u("что-то") } }),
            boardSheet(u("тип"), u("PLY"), u("a.st"), change),
            boardSheet(u("a"), u("PLX"), u("a.st"), change),
            boardSheet(u("a снова"), u("PLX"), u("a.st"), change),
            sheet(u("без заголовка"), { { u("Плата"), u("PLX"), u("Файл"), u("b.st") }, { u("X2"), u("1") } }),
    });
    EXPECT_EQ(XlsxImport::describe(preview),
              (QStringList{ u("Плата a.st (PLX), лист \"a\":"), u("  X1/01: KN1 → NEW"), u("Не принято:"),
                            u("  Лист \"чужой\", D1: в проекте нет платы с файлом \"c.st\"; лист не принят"),
                            u("  Лист \"заметки\", D1: лист не относится ни к одной плате проекта; лист не принят"),
                            u("  Лист \"тип\", B1: плата \"PLY\", а в проекте у файла a.st плата \"PLX\"; лист "
                              "не принят"),
                            u("  Лист \"a снова\", D1: файл a.st уже прочитан с листа \"a\"; лист не принят"),
                            u("  Лист \"без заголовка\", A1: нет строки заголовков со столбцами \"Контакт\" и "
                              "\"Сигнал\" в первых 10 строках; лист не принят") }));
    // Tells these refusals from those of single cells, where the rest of the sheet is still taken.
    for (const XlsxRefusal &refusal : preview.refusals)
        EXPECT_TRUE(refusal.wholeSheet);
}

// Two project rows that reach one table, through a link or by another
// spelling of its path: each sheet would be applied to the table as it was,
// and the second write would lose the first one's changes. The second sheet
// is refused like a sheet naming a file twice.
TEST_F(XlsxImportTest, RowsReachingOneTableRefuseTheLaterSheet)
{
    // Real files are needed here because different spellings and links can only be traced to one
    // file through the file system.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString real = dir.filePath(u("a.st"));
    // Creates an empty file. Its content does not matter, as the tables are still served from the
    // map.
    QFile(real).open(QIODevice::WriteOnly);
    QStringList others{ dir.path() + u("/./a.st"), dir.filePath(u("sub/../a.st")) };
    // The folder has to exist for "sub/../a.st" to lead to the file on systems that resolve each
    // part of a path in turn.
    QDir(dir.path()).mkdir(u("sub"));
    if (makeLink(real, dir.filePath(u("link.st"))))
        others.append(dir.filePath(u("link.st")));
    for (const QString &other : others) {
        // Both names lead to the same table, just as both paths lead to the same file.
        m_tables.tables = { { real, &m_a }, { other, &m_a } };
        m_project.setRows(Project::RackGrid, { { u("PLX"), real, u("300") } });
        m_project.setRows(Project::CanGrid, { { u("PLX"), other, u("") } });
        const XlsxImportPreview preview = previewOf({
                boardSheet(u("a"), u("PLX"), real, { { u("X1"), u("01"), u("NEW"), u(""), u("кнопка") } }),
                boardSheet(u("b"), u("PLX"), other, { { u("X2"), u("1"), u("Y1"), u(""), u("") } }),
        });
        // Stops the test before the element access below if the count is wrong, and prints the
        // spelling that caused it.
        ASSERT_EQ(preview.boards.size(), 1) << qPrintable(other);
        // The first sheet in the workbook wins; the change to X2/1 from sheet "b" appears in no
        // board.
        EXPECT_EQ(preview.boards[0].fileName, real);
        ASSERT_EQ(preview.refusals.size(), 1) << qPrintable(other);
        EXPECT_EQ(preview.refusals[0].text(),
                  u("Лист \"b\", D1: файл %1 - тот же файл, что %2, уже прочитанный с листа \"a\"; лист не принят")
                          .arg(other, real));
        EXPECT_TRUE(preview.refusals[0].wholeSheet);
    }
}

TEST_F(XlsxImportTest, ATableThatCannotBeReadRefusesItsSheet)
{
    // The project row for b.st stays, so the sheet passes the project lookup and fails only when
    // its table is read.
    m_tables.tables.remove(u("b.st"));
    const XlsxImportPreview preview =
            previewOf({ boardSheet(u("b"), u("PLX"), u("b.st"), { { u("X2"), u("1"), u("L") } }) });
    ASSERT_EQ(preview.refusals.size(), 1);
    // The text supplied by the table source is put into the refusal, which points at D1, the cell
    // with the file name.
    EXPECT_EQ(preview.refusals[0].text(), u("Лист \"b\", D1: b.st: не удаётся открыть файл; лист не принят"));
    EXPECT_FALSE(preview.hasChanges());
}

TEST_F(XlsxImportTest, SignalsThatDuplicateOthersAreFlaggedAsTheCheckWould)
{
    // KN1 moves within a.st, "lamp" is b.st's LAMP in other letters, and
    // KN1 set twice is reported once, by the later pin.
    const XlsxImportPreview preview = previewOf({ boardSheet(u("a"), u("PLX"), u("a.st"),
                                                             { { u("X1"), u("01"), u(""), u(""), u("") },
                                                               { u("X1"), u("02"), u("KN1") },
                                                               { u("X2"), u("1"), u("lamp") },
                                                               { u("X2"), u("2"), u(" kn1") } }) });
    ASSERT_EQ(preview.boards.size(), 1);
    // Duplicates are warnings: the changes are still accepted and nothing is refused.
    EXPECT_TRUE(preview.refusals.isEmpty());
    // Signals are compared as they would be after the import, without regard to case or outer
    // blanks. Moving KN1 from X1/01 to X1/02 is therefore no duplicate in itself, but " kn1" on
    // X2/2 is reported as "kn1" against its new place X1/02.
    EXPECT_EQ(preview.boards[0].duplicates,
              (QStringList{ u("плата PLX (a.st), разъём X2, контакт 1: сигнал \"lamp\" уже есть как \"LAMP\": "
                              "плата PLX (b.st), разъём X2, контакт 1"),
                            u("плата PLX (a.st), разъём X2, контакт 2: сигнал \"kn1\" уже есть как \"KN1\": "
                              "плата PLX (a.st), разъём X1, контакт 02") }));
    const QStringList lines = XlsxImport::describe(preview);
    // With no refusals to follow, the duplicates are the last lines of the description, each
    // indented by two spaces.
    EXPECT_EQ(lines.mid(lines.size() - 2),
              (QStringList{ u("  ") + preview.boards[0].duplicates[0], u("  ") + preview.boards[0].duplicates[1] }));
}

TEST_F(XlsxImportTest, ApplyMakesThePreviewedEditsOnly)
{
    // Gives three changes: the second text of X1/01 becomes "A", its comment is cleared, and X2/1
    // gets Y1. KN1 equals the present signal and is no change.
    const XlsxImportPreview preview = previewOf({ boardSheet(
            u("a"), u("PLX"), u("a.st"),
            { { u("X1"), u("01"), u("KN1"), u("A"), u("") }, { u("X2"), u("1"), u("Y1"), u(""), u("") } }) });
    ASSERT_EQ(preview.boards.size(), 1);
    EXPECT_EQ(m_a.pin(1, 0).signal, QString()) << "nothing changes before apply";

    m_a.setSignal(1, 0, u("EDITED")); // changed after the preview: that cell is skipped
    // The return value counts the edits really made. X2/1 no longer holds the empty signal seen by
    // the preview, so two of the three are applied and "EDITED" stays.
    EXPECT_EQ(XlsxImport::apply(&m_a, preview.boards[0]), 2);
    EXPECT_EQ(m_a.pin(0, 0).auxText, u("A"));
    EXPECT_EQ(m_a.pin(0, 0).comment, QString());
    EXPECT_EQ(m_a.pin(1, 0).signal, u("EDITED"));
}

} // namespace
