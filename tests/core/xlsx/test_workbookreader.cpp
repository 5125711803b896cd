/*
 * Runs WorkbookReader on small workbooks zipped in memory and checks both what it reads and what
 * it refuses. For good input, the sheets are flattened into short strings by cellsOf() and
 * compared with the expected text. For bad input, each case carries its own limits and a piece of
 * the message it must cause, and the caller's workbook has to stay as it was. The last test goes
 * through read() with a path instead of bytes.
 */
#include "common/qtprint.h"
#include "core/xlsx/workbookreader.h"
#include "workbookfixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using WorkbookFixture::workbook;

// Every non-empty cell as "ADDRESS=text", hidden rows marked with "~",
// errors with "!", formulas without a result with "?".
QStringList cellsOf(const Worksheet &sheet)
{
    // Nothing is filtered here: a cell missing from the list was left out by the reader itself.
    // The marks stand between address and "=", so a failed division in D1 gives "D1!=#DIV/0!" and
    // a formula in C1 without a result gives "C1?=".
    QStringList cells;
    for (const WorkbookRow &row : sheet.rows) {
        for (const WorkbookCell &cell : row.cells)
            cells.append(cellAddress(cell.column, row.number) + (row.hidden ? u("~") : QString())
                         + (cell.isError ? u("!") : QString()) + (cell.isUncalculated ? u("?") : QString()) + u("=")
                         + cell.text);
    }
    return cells;
}

struct ReaderCase
{
    const char *name;
    // Row elements alone; the workbook() helper supplies the parts around them.
    const char *sheetData;
    const char *sharedStrings;
    const char *expected; // cells joined by "|"
};

class WorkbookReaderCells : public ::testing::TestWithParam<ReaderCase>
{ };

TEST_P(WorkbookReaderCells, ReadsCellTexts)
{
    const ReaderCase &c = GetParam();
    Workbook book;
    QString error;
    ASSERT_TRUE(WorkbookReader::readBytes(workbook({ { u("Лист"), u(c.sheetData) } }, u(c.sharedStrings)),
                                          u("book.xlsx"), &book, &error))
            << error.toStdString();
    // Must stop the test on failure, since first() on an empty list is undefined.
    ASSERT_EQ(book.sheets.size(), 1);
    EXPECT_EQ(cellsOf(book.sheets.first()).join(u("|")), u(c.expected));
}

// Shared string numbers count from 0, so <v>1</v> takes the second <si>. For formulas, an empty
// <v> without a type means no result (A2), with t="str" it is a real empty text and the cell is
// dropped (B2), and no <v> at all means no result whatever the type (C2). A cell without an
// address takes the next column: after C1 comes D1. In the last case &#13; survives as a carriage
// return while the literal \r\n becomes \n, as XML line end rules demand, which gives "x\r\ny".
const ReaderCase kReaderCases[] = {
    { "shared", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c><c r=\"B1\" t=\"s\"><v>0</v></c></row>",
      "<si><t>Разъём</t></si><si><t xml:space=\"preserve\"> X1 </t></si>", "A1= X1 |B1=Разъём" },
    { "inline", "<row r=\"2\"><c r=\"C2\" t=\"inlineStr\"><is><t>Сигнал</t></is></c></row>", "", "C2=Сигнал" },
    { "rich text runs joined, phonetic hints left out", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>",
      "<si><r><rPr><b/></rPr><t>KN</t></r><r><t>1</t></r><rPh><t>x</t></rPh></si>", "A1=KN1" },
    { "numbers as a spreadsheet shows them",
      "<row r=\"3\"><c r=\"A3\"><v>1</v></c><c r=\"B3\" t=\"n\"><v>12.0</v></c><c r=\"C3\"><v>0.1</v></c>"
      "<c r=\"D3\"><v>1E+3</v></c></row>",
      "", "A3=1|B3=12|C3=0.1|D3=1000" },
    { "formulas by cached value, marked without one",
      "<row r=\"1\"><c r=\"A1\" t=\"str\"><f>B1&amp;\"1\"</f><v>IN1</v></c><c r=\"B1\"><f>1+1</f><v>2</v></c>"
      "<c r=\"C1\"><f>D1</f></c><c r=\"D1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c></row>",
      "", "A1=IN1|B1=2|C1?=|D1!=#DIV/0!" },
    // A script writes an empty result; a spreadsheet's empty text is of type "str".
    { "a formula with an empty result as a script writes it",
      "<row r=\"2\"><c r=\"A2\"><f>B2&amp;\"x\"</f><v></v></c><c r=\"B2\" t=\"str\"><f>\"\"</f><v></v></c>"
      "<c r=\"C2\" t=\"str\"><f>\"\"</f></c></row>",
      "", "A2?=|C2?=" },
    { "empty and hidden rows",
      "<row r=\"1\"/><row r=\"4\" hidden=\"1\"><c r=\"B4\" t=\"inlineStr\"><is><t>скрыт</t></is></c>"
      "</row><row r=\"5\"><c r=\"A5\" t=\"s\"/></row>",
      "", "B4~=скрыт" },
    { "cells and rows without addresses follow the one before",
      "<row><c t=\"inlineStr\"><is><t>a</t></is></c><c r=\"C1\"><v>3</v></c><c><v>4</v></c></row>"
      "<row><c><v>5</v></c></row>",
      "", "A1=a|C1=3|D1=4|A2=5" },
    { "escaped characters", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a_x000D_b_x005F_x</t></is></c></row>", "",
      "A1=a\rb_x" },
    // Read by the XML parser, not the quicker plain reader.
    { "a comment, CDATA and line ends of two characters",
      "<row r=\"1\">\r\n<!-- A --><c r=\"A1\" t=\"inlineStr\"><is><t><![CDATA[a<b]]></t></is></c>"
      "<c r=\"B1\" t=\"s\"><v>0</v></c>\r\n</row>",
      "<si><t>x&#13;\r\ny</t></si>", "A1=a<b|B1=x\r\ny" },
};

INSTANTIATE_TEST_SUITE_P(Cases, WorkbookReaderCells, ::testing::ValuesIn(kReaderCases),
                         [](const ::testing::TestParamInfo<ReaderCase> &info) {
                             // Each punctuation mark and blank becomes its own underscore, so
                             // "comment, CDATA" turns into "comment__CDATA".
                             std::string name;
                             for (const char *p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// The order must come from the <sheet> elements in xl/workbook.xml. Each r:id leads to a
// relationship, and its target is resolved against xl/: x1 gives "../xl/sheets/a.xml", which is
// xl/sheets/a.xml. The cell values 1 and 2 show which part each sheet was really read from. The
// relationship namespace is that of the strict form of the format, so this covers that spelling as
// well.
TEST(WorkbookReader, SheetsInTheWorkbooksOrderWhateverTheirPartNames)
{
    // The second tab's part comes first in the archive and its relationship
    // points upwards; neither decides the order.
    const QByteArray bytes = WorkbookFixture::zip(
            { { u("xl/worksheets/b.xml"),
                "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>2</v></c></row>"
                "</sheetData></worksheet>" },
              { u("xl/sheets/a.xml"),
                "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                "</sheetData></worksheet>" },
              { u("xl/workbook.xml"),
                u("<workbook xmlns:r=\"http://purl.oclc.org/ooxml/officeDocument/relationships\"><sheets>"
                  "<sheet name=\"Проект\" r:id=\"x1\"/><sheet name=\"B\" r:id=\"x2\"/></sheets></workbook>")
                        .toUtf8() },
              { u("xl/_rels/workbook.xml.rels"),
                "<Relationships><Relationship Id=\"x2\" Target=\"worksheets/b.xml\"/>"
                "<Relationship Id=\"x1\" Target=\"../xl/sheets/a.xml\"/></Relationships>" } });
    Workbook book;
    QString error;
    ASSERT_TRUE(WorkbookReader::readBytes(bytes, u("b.xlsx"), &book, &error)) << error.toStdString();
    ASSERT_EQ(book.sheets.size(), 2);
    EXPECT_EQ(book.sheets[0].name, u("Проект"));
    EXPECT_EQ(cellsOf(book.sheets[0]), QStringList{ u("A1=1") });
    EXPECT_EQ(book.sheets[1].name, u("B"));
    EXPECT_EQ(cellsOf(book.sheets[1]), QStringList{ u("A1=2") });
}

// A part of zeros that deflates to almost nothing.
QByteArray bombPart(qint64 size)
{
    // The size is narrowed to int, so it has to stay below 2 GB; the one caller asks for 64 MB and
    // one byte.
    QByteArray zeros(int(size), '\0');
    return zeros;
}

struct RefusedCase
{
    const char *name;
    QByteArray bytes;
    // Held per case, so that a limit can be lowered to a handful of items instead of building a
    // huge workbook.
    WorkbookReader::Limits limits;
    const char *message; // a part of the message
};

// A workbook of sheets given as whole parts (no XML declaration around them).
QByteArray workbookOfParts(const QVector<QByteArray> &sheets, const QStringList &targets = QStringList())
{
    QByteArray list, relationships;
    QVector<WorkbookFixture::Part> parts;
    // Sheet i gets the name "S", the relationship "r" and by default the part "s.xml", each
    // numbered i + 1, so messages about the second sheet speak of xl/s2.xml. If targets are given,
    // there must be at least one for each sheet.
    for (int i = 0; i < sheets.size(); ++i) {
        const QByteArray id = QByteArray::number(i + 1);
        const QByteArray target = targets.isEmpty() ? "s" + id + ".xml" : targets.at(i).toUtf8();
        list += "<sheet name=\"S" + id + "\" r:id=\"r" + id + "\"/>";
        relationships += "<Relationship Id=\"r" + id + "\" Target=\"" + target + "\"/>";
        // A null array means the sheet is listed and related but no part is written for it. With
        // both targets set to "a.xml" and the second array null, two sheets point at one part that
        // is in the archive once. An empty but non-null array would still be written.
        if (!sheets.at(i).isNull())
            parts.append({ u("xl/") + QString::fromUtf8(target), sheets.at(i) });
    }
    parts.append({ u("xl/workbook.xml"), "<workbook xmlns:r=\"r\"><sheets>" + list + "</sheets></workbook>" });
    parts.append({ u("xl/_rels/workbook.xml.rels"), "<Relationships>" + relationships + "</Relationships>" });
    return WorkbookFixture::zip(parts);
}

TEST(WorkbookReader, RefusesWhatWouldOnlyUseUpMemory)
{
    // Shared by two cases: three strings against a limit of 2, and a row numbered 101 against a
    // limit of 100.
    WorkbookReader::Limits few;
    few.maxSharedStrings = 2;
    few.maxRows = 100;
    const QString manyStrings = u("<si><t>a</t></si><si><t>b</t></si><si><t>c</t></si>");
    const QString sheetTemplate =
            u("<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>");
    QByteArray bomb = WorkbookFixture::workbook({ { u("Лист"), QString() } });
    // The bomb: a sheet part of zeros beyond the 64 MB limit, a few hundred
    // kilobytes in the archive.
    QByteArray bombSheet = sheetTemplate.toUtf8() + bombPart(64 * 1024 * 1024 + 1);
    bomb = WorkbookFixture::zip(
            { { u("xl/workbook.xml"),
                "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" r:id=\"a\"/></sheets></workbook>" },
              { u("xl/_rels/workbook.xml.rels"),
                "<Relationships><Relationship Id=\"a\" Target=\"s.xml\"/></Relationships>" },
              { u("xl/s.xml"), bombSheet } });
    // Shows that the archive itself is small, so the refusal has to come from the unpacked size
    // and not from the length of the input.
    ASSERT_LT(bomb.size(), 1024 * 1024);
    // Parts of blanks: each within the limit of a part, together beyond that of the workbook.
    WorkbookReader::Limits small;
    small.maxTotalBytes = 2 * 1024 * 1024;
    // About 1.5 MB unpacked: one such part fits into the 2 MB set above, two make 3 MB and do not.
    const QByteArray blanks = "<worksheet>" + QByteArray(1536 * 1024, ' ') + "</worksheet>";
    const QByteArray twoCells = "<worksheet><sheetData><row r=\"1\"><c><v>1</v></c><c><v>2</v></c></row>"
                                "</sheetData></worksheet>";
    WorkbookReader::Limits fewCells;
    fewCells.maxSheetCells = 1;
    WorkbookReader::Limits fewInAll;
    // Two sheets of two cells make four, so the limit is passed in the second sheet, and the
    // expected message names xl/s2.xml. A count started afresh for each sheet would never get
    // beyond 2.
    fewInAll.maxCells = 3;
    // One level more than the 64 in the message, so the limit is passed even if the elements
    // around it are not counted.
    const QString nested = u("<x>").repeated(65) + u("</x>").repeated(65);
    // The expected texts quote the limits in force, so changing a number above or a default limit
    // means changing the message too. Row 1048577 is one past the last row an .xlsx sheet can
    // have. For broken XML the expected text stops after the line number, which leaves the wording
    // of the XML error open.
    const RefusedCase cases[] = {
        { "sheets that share a part", workbookOfParts({ twoCells, QByteArray() }, { u("a.xml"), u("a.xml") }),
          WorkbookReader::Limits(), "часть xl/a.xml указана дважды" },
        { "parts beyond the limit of the workbook", workbookOfParts({ blanks, blanks }), small,
          "книга в распакованном виде больше 2 МБ" },
        { "elements nested deeper than the limit in a cell",
          workbook({ { u("Лист"), u("<row r=\"1\"><c r=\"A1\">") + nested + u("<v>1</v></c></row>") } }),
          WorkbookReader::Limits(), "xl/worksheets/sheet1.xml, строка 1: элементы вложены глубже 64 уровней" },
        { "elements nested deeper than the limit in a shared string",
          workbook({ { u("Лист"), QString() } }, u("<si><r>") + nested + u("</r></si>")), WorkbookReader::Limits(),
          "xl/sharedStrings.xml, строка 1: элементы вложены глубже 64 уровней" },
        { "cells beyond the limit of a sheet", workbookOfParts({ twoCells }), fewCells, "ячеек на листе больше 1" },
        { "cells beyond the limit of the workbook", workbookOfParts({ twoCells, twoCells }), fewInAll,
          "xl/s2.xml, строка 1: ячеек в книге больше 3" },
        { "a document type declaration",
          workbookOfParts({ "<!DOCTYPE worksheet [<!ENTITY x \"\">]><worksheet><sheetData><row r=\"1\">"
                            "<c t=\"inlineStr\"><is><t>X&x;X</t></is></c></row></sheetData></worksheet>" }),
          WorkbookReader::Limits(), "xl/s1.xml, строка 1: книга с объявлением DTD не принимается" },
        { "zip bomb", bomb, WorkbookReader::Limits(), "xl/s.xml в распакованном виде больше 64 МБ" },
        { "rows beyond the sheet's end",
          workbook({ { u("Лист"), u("<row r=\"1048577\"><c r=\"A1048577\"><v>1</v></c></row>") } }),
          WorkbookReader::Limits(), "строк больше 1048576" },
        { "more rows than allowed", workbook({ { u("Лист"), u("<row r=\"101\"><c><v>1</v></c></row>") } }), few,
          "строк больше 100" },
        { "shared strings beyond the limit", workbook({ { u("Лист"), QString() } }, manyStrings), few,
          "xl/sharedStrings.xml: больше 2 строк" },
        { "a shared string that is not there",
          workbook({ { u("Лист"), u("<row r=\"2\"><c r=\"B2\" t=\"s\"><v>7</v></c></row>") } }, u("<si/>")),
          WorkbookReader::Limits(), "ячейка B2: нет общей строки 7" },
        { "rows out of order",
          workbook({ { u("Лист"), u("<row r=\"3\"><c><v>1</v></c></row><row r=\"2\"><c><v>1</v></c></row>") } }),
          WorkbookReader::Limits(), "неверный номер строки \"2\"" },
        { "broken XML", workbook({ { u("Лист"), u("<row r=\"1\"><c>") } }), WorkbookReader::Limits(),
          "xl/worksheets/sheet1.xml, строка 1:" },
        { "no zip at all", QByteArray("PK not really"), WorkbookReader::Limits(), "не книга Excel (.xlsx)" },
        { "no workbook part", WorkbookFixture::zip({ { u("a.txt"), "a" } }), WorkbookReader::Limits(),
          "нет части xl/workbook.xml" },
    };
    for (const RefusedCase &c : cases) {
        Workbook book;
        // One empty sheet serves as a marker: a failed read that cleared the workbook or added to
        // it would change the count checked at the end.
        book.sheets.resize(1);
        QString error;
        // These checks do not stop the loop, so one run reports every failing case, and the
        // streamed name tells which one it was.
        EXPECT_FALSE(WorkbookReader::readBytes(c.bytes, u("in.xlsx"), &book, &error, c.limits)) << c.name;
        EXPECT_TRUE(error.startsWith(u("in.xlsx: "))) << c.name << ": " << error.toStdString();
        EXPECT_TRUE(error.contains(u(c.message))) << c.name << ": " << error.toStdString();
        EXPECT_EQ(book.sheets.size(), 1) << c.name << ": a failed read leaves the workbook alone";
    }
}

TEST(WorkbookReader, NamesTheFileItCannotOpen)
{
    QTemporaryDir dir;
    Workbook book;
    QString error;
    // Nothing is created in the new directory, so opening must fail. The message has to begin with
    // the full path, Cyrillic letters included, just as the user would need it to find the file.
    const QString missing = dir.filePath(u("нет.xlsx"));
    EXPECT_FALSE(WorkbookReader::read(missing, &book, &error));
    EXPECT_TRUE(error.startsWith(missing)) << error.toStdString();
}

} // namespace
