/*
 * Feeds hand-made board snapshots and sensor groups to BookExport::run and checks the .docx that
 * comes out, mainly through DocxReader. BookExportTest::run() supplies the boards one by one from
 * a vector; written() calls it, expects the result to be saved and reads the file back, so a test
 * is left with comparing outlines, tables and cells. The fixture gives each of its tests a
 * temporary directory and a step counter of its own. Two tests near the end work on XmlBytes and
 * SketchMarks directly, without a file.
 */
#include "common/qtprint.h"
#include "docxreader.h"

#include "core/book/bookexport.h"
#include "core/book/exportsteps.h"
#include "core/book/sensortables.h"
#include "core/book/sketchmarks.h"
#include "core/word/docxbodywriter.h"
#include "core/word/docxpackage.h"
#include "core/word/xmlbytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Ends in the machine name that run() puts into the job, so the two have to be changed together.
const QString kMachineHeading = QStringLiteral("   Название станка:   Станок 1");

Connector connector(const QString &name, bool isInput, int pins, bool isPaint = false)
{
    Connector result;
    result.name = name;
    result.isInput = isInput;
    result.isPaint = isPaint;
    for (int i = 0; i < pins; ++i) {
        Pin pin;
        pin.pinLabel = QString::number(i + 1);
        // Name and number run together: pin 10 of X1 has the signal SX110 and the aux text A10.
        pin.signal = QStringLiteral("S%1%2").arg(name).arg(i + 1);
        pin.auxText = QStringLiteral("A%1").arg(i + 1);
        result.pins.append(pin);
    }
    return result;
}

BoardSnapshot board(const QString &name, int address, const QVector<Connector> &connectors)
{
    BoardSnapshot snapshot;
    snapshot.boardName = name;
    snapshot.baseAddress = address;
    snapshot.connectors = connectors;
    snapshot.connectorCount = connectors.size();
    return snapshot;
}

class BookExportTest : public testing::Test
{
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("out.docx")); }

    // The package is a local, so it is gone by the time the caller opens the file. m_steps is not
    // reset here and adds up over the runs of one test.
    BookExport::Result run(const QVector<BoardSnapshot> &boards, const SensorGroups &sensors = {})
    {
        BookExport::Job job;
        job.targetPath = path();
        job.machineName = QStringLiteral("Станок 1");
        job.sensors = sensors;
        int next = 0;
        ExportSteps steps([this]() { ++m_steps; }, nullptr);
        DocxPackage package(job.targetPath);
        return BookExport::run(
                job,
                [&](BoardSnapshot *snapshot, QString *) {
                    // Checked before a board is handed out, so an empty vector ends the book at
                    // the first call.
                    if (next == boards.size())
                        return BookExport::NextBoard::End;
                    *snapshot = boards.at(next++);
                    return BookExport::NextBoard::Board;
                },
                &steps, &package);
    }

    DocxReader::Body written(const QVector<BoardSnapshot> &boards, const SensorGroups &sensors = {})
    {
        const BookExport::Result result = run(boards, sensors);
        // EXPECT rather than ASSERT: the ASSERT macros return without a value, which does not
        // compile in a function that returns a Body.
        EXPECT_EQ(result.status, BookExport::Result::Status::Saved) << result.error.toStdString();
        DocxReader::Body body = DocxReader::read(path());
        EXPECT_TRUE(body.error.isEmpty()) << body.error.toStdString();
        return body;
    }

    QTemporaryDir m_dir;
    int m_steps = 0;
};

} // namespace

TEST_F(BookExportTest, OneConnectorGivesHeadingsATableOfItsPinsAndAPageBreak)
{
    const BoardSnapshot di = board(QStringLiteral("DI-32"), 0x300, { connector("X1", true, 10) });
    const DocxReader::Body body = written({ di });
    // The empty string at the end is the paragraph that closes the body; every outline compared in
    // full below has it.
    EXPECT_EQ(body.outline(),
              (QStringList{ kMachineHeading, QStringLiteral("DI-32  X1 input   базовый адрес - 300 (HEX)"), "T", "B",
                            "" }));
    ASSERT_EQ(body.tables.size(), 1);
    const DocxReader::Table &table = body.tables.first();
    EXPECT_EQ(table.grid, (QVector<int>{ 800, 6000, 2000 }));
    ASSERT_EQ(table.rows.size(), 10);
    for (const DocxReader::Row &row : table.rows) {
        EXPECT_EQ(row.height, 280);
        EXPECT_EQ(row.heightRule, "exact");
        ASSERT_EQ(row.cells.size(), 3);
        EXPECT_EQ(row.cells.at(0).width, 800);
        EXPECT_EQ(row.cells.at(1).width, 6000);
        EXPECT_EQ(row.cells.at(2).width, 2000);
    }
    EXPECT_EQ(table.rows.at(9).cells.at(0).text, "10");
    EXPECT_EQ(table.rows.at(9).cells.at(1).text, "SX110");
    EXPECT_EQ(table.rows.at(9).cells.at(2).text, "A10");
}

TEST_F(BookExportTest, PageBreaksFollowTheLineCountOfThePage)
{
    // 20 + 0 + 20 + 4 fits after the first table; 8 + 22 + 20 + 4 does not
    // after the second; the board's last connector always ends the page.
    const BoardSnapshot b = board(QStringLiteral("B"), 0,
                                  { connector("X1", true, 20), connector("X2", true, 20), connector("X3", false, 8) });
    const DocxReader::Body body = written({ b });
    // Read the terms above as the pins of the next connector, the lines already on the page, the
    // pins just written and four more. That gives 44 for X2, which stays on the page, and 54 for
    // X3, which gets a break before it.
    EXPECT_EQ(body.outline(),
              (QStringList{ kMachineHeading, u("B  X1 input   базовый адрес - 000 (HEX)"), "T", kMachineHeading,
                            u("B  X2 input   базовый адрес - 000 (HEX)"), "T", "B", kMachineHeading,
                            u("B  X3 output   базовый адрес - 000 (HEX)"), "T", "B", "" }));
}

TEST_F(BookExportTest, TablesOfTheNextBoardFollowAndAddressesShowAsHex)
{
    const QVector<BoardSnapshot> boards = {
        board(QStringLiteral("P0"), 0, { connector("X1", true, 3), connector("X2", false, 3) }),
        board(QStringLiteral("P1"), 32, { connector("X1", true, 3) }),
        board(QStringLiteral("P2"), 4660, { connector("X5", false, 2) }),
    };
    const DocxReader::Body body = written(boards);
    ASSERT_EQ(body.tables.size(), 4);
    QStringList headings;
    QVector<int> tableAfter;
    for (int i = 0; i < body.blocks.size(); ++i) {
        if (body.blocks.at(i).text.contains(QStringLiteral("базовый адрес"))) {
            headings.append(body.blocks.at(i).text);
            // Each connector here has pins, so the block after its heading is a table. A heading
            // with no table would add -1.
            tableAfter.append(body.blocks.at(i + 1).table);
        }
    }
    // At least three hex digits, padded with zeros but not cut: 32 gives 020 and 4660 gives 1234.
    EXPECT_EQ(headings,
              (QStringList{ QStringLiteral("P0  X1 input   базовый адрес - 000 (HEX)"),
                            QStringLiteral("P0  X2 output   базовый адрес - 000 (HEX)"),
                            QStringLiteral("P1  X1 input   базовый адрес - 020 (HEX)"),
                            QStringLiteral("P2  X5 output   базовый адрес - 1234 (HEX)") }));
    // The second board's first table is the first board's connector count + 1.
    EXPECT_EQ(tableAfter, (QVector<int>{ 0, 1, 2, 3 }));
    // SX11 is the first pin of an X1. The table before this one holds X2 and would show SX21, so a
    // shift by one table is noticed.
    EXPECT_EQ(body.tables.at(2).rows.first().cells.at(1).text, "SX11");
    EXPECT_EQ(body.outline().count(kMachineHeading), 4);
}

TEST_F(BookExportTest, PaintConnectorHasASketchColumnWithItsMarks)
{
    Connector relay = connector("X7", false, 6, true);
    // Contacts 1 and 2 of a relay and their common terminal P5, then a
    // switch contact on the first row of another connector.
    const QVector<int> shapes = { 0, 1, 2, 3, 0, 0 };
    for (int i = 0; i < shapes.size(); ++i)
        relay.pins[i].drawShape = shapes.at(i);
    relay.pins[3].drawNumber = 5;
    Connector first = connector("X8", false, 2, true);
    first.pins[0].drawShape = 3;
    first.pins[0].drawNumber = 12;
    const BoardSnapshot b = board(QStringLiteral("R"), 0, { relay, first, connector("X9", true, 1) });
    const DocxReader::Body body = written({ b });

    // A Paint connector always ends its page.
    EXPECT_EQ(body.outline(),
              (QStringList{ kMachineHeading, u("R  X7 output   базовый адрес - 000 (HEX)"), "T", "B", kMachineHeading,
                            u("R  X8 output   базовый адрес - 000 (HEX)"), "T", "B", kMachineHeading,
                            u("R  X9 input   базовый адрес - 000 (HEX)"), "T", "B", "" }));
    const DocxReader::Table &table = body.tables.at(0);
    // The sketch column comes first, which moves label, signal and aux text one cell to the right
    // of where the other connector tables have them.
    EXPECT_EQ(table.grid, (QVector<int>{ 2000, 800, 6000, 2000 }));
    EXPECT_EQ(table.leftBorder, "nil");
    for (const DocxReader::Row &row : table.rows) {
        ASSERT_EQ(row.cells.size(), 4);
        // With no lines above and below, the sketch runs on from row to row. The right side is
        // left out of the cell's own borders, so whatever the table sets applies there.
        EXPECT_EQ(row.cells.at(0).borders.value("top"), "nil");
        EXPECT_EQ(row.cells.at(0).borders.value("bottom"), "nil");
        EXPECT_FALSE(row.cells.at(0).borders.contains("right"));
    }
    EXPECT_EQ(table.rows.at(3).cells.at(2).text, "SX74");
    // The switch contact joins its sketch cell with the row above, labelled
    // there; the strokes of both rows hang from the merged cell.
    EXPECT_EQ(table.rows.at(2).cells.at(0).vMerge, "restart");
    EXPECT_EQ(table.rows.at(3).cells.at(0).vMerge, "continue");
    EXPECT_EQ(table.rows.at(2).cells.at(0).text, "P5");
    EXPECT_EQ(table.rows.at(3).cells.at(0).shapes, 0);
    // Offsets are measured from the paragraph in the merged cell. A row is 280 twentieths of a
    // point, or 14 points, high, so a top of 14 or more belongs to the lower of the two rows.
    const QVector<double> &tops = table.rows.at(2).cells.at(0).shapeTops;
    EXPECT_GT(table.rows.at(2).cells.at(0).shapes, 2);
    EXPECT_TRUE(std::any_of(tops.begin(), tops.end(), [](double top) { return top >= 14; }));
    // A shape 1 row draws its stroke and its tail; the row under it the
    // rest of the tail.
    EXPECT_EQ(table.rows.at(1).cells.at(0).shapes, 2);
    EXPECT_EQ(table.rows.at(0).cells.at(0).shapes, 0);
    // On the first row there is no row above: the contact keeps its own cell.
    const DocxReader::Table &second = body.tables.at(1);
    EXPECT_EQ(second.rows.at(0).cells.at(0).vMerge, "");
    EXPECT_EQ(second.rows.at(0).cells.at(0).text, "P12");
    EXPECT_GT(second.rows.at(0).cells.at(0).shapes, 0);
}

TEST_F(BookExportTest, ConnectorWithoutPinsKeepsItsHeadingsOnly)
{
    const BoardSnapshot b = board(QStringLiteral("E"), 0, { connector("X0", true, 0), connector("X1", true, 2) });
    const DocxReader::Body body = written({ b });
    // The empty connector adds two headings but no table and no break, so both connectors share a
    // page.
    EXPECT_EQ(body.outline(),
              (QStringList{ kMachineHeading, u("E  X0 input   базовый адрес - 000 (HEX)"), kMachineHeading,
                            u("E  X1 input   базовый адрес - 000 (HEX)"), "T", "B", "" }));
}

TEST_F(BookExportTest, OneOpticalSensorGivesItsHeadingAndTable)
{
    const DocxReader::Body body =
            written({}, { { { SensorKind::Optical, 1 }, { SensorKind::None, 0 }, { SensorKind::None, 0 } } });
    // With no boards the body opens with an empty paragraph in place of the machine heading.
    EXPECT_EQ(body.outline(),
              (QStringList{ "", QStringLiteral("  Датчики обратной связи: оптика"),
                            QStringLiteral(" DB15F   Датчик цифровой 1к"), "T", "" }));
    ASSERT_EQ(body.tables.size(), 1);
    const DocxReader::Table &table = body.tables.first();
    ASSERT_EQ(table.rows.size(), 12);
    // Left parts of 50, 60 and 90 pt give the grid its inner edges.
    EXPECT_EQ(table.grid, (QVector<int>{ 1200, 1000, 200, 600, 2200, 4000 }));
    const QStringList texts = { QStringLiteral("Сигнал"),
                                QStringLiteral("0-МЕТКА1к"),
                                QStringLiteral("0-МЕТКА1к"),
                                "COS1к",
                                "COS1к",
                                "SIN1к",
                                "SIN1к",
                                "+5V",
                                "+5V",
                                "GND",
                                QStringLiteral("Привод координаты 1к"),
                                QStringLiteral("Общ. аналоговый") };
    // Width of the overlined left part of the signal cell in each row, 0 for a cell left whole.
    // Row 2 is cut into 1800 and 2200, so its parts still add up to 4000.
    const QVector<int> overlined = { 0, 0, 1800, 0, 1200, 0, 1000, 0, 0, 0, 0, 0 };
    for (int r = 0; r < 12; ++r) {
        const DocxReader::Row &row = table.rows.at(r);
        EXPECT_EQ(row.height, 280);
        EXPECT_EQ(row.cells.at(0).text, r == 0 ? QStringLiteral("Контакт") : QString::number(r)) << r;
        EXPECT_EQ(row.cells.at(1).text, texts.at(r)) << r;
        EXPECT_EQ(row.cells.last().text, r == 0 ? QStringLiteral("Старая распайка") : QString()) << r;
        EXPECT_EQ(row.cells.last().width, 4000);
        if (overlined.at(r)) {
            ASSERT_EQ(row.cells.size(), 4) << r;
            EXPECT_EQ(row.cells.at(1).width, overlined.at(r));
            // The bar over the name is the top border of the left part alone. The line between the
            // parts is switched off on both sides, as either cell could draw it.
            EXPECT_EQ(row.cells.at(1).borders.value("top"), "18");
            EXPECT_EQ(row.cells.at(1).borders.value("right"), "nil");
            EXPECT_EQ(row.cells.at(2).width, 4000 - overlined.at(r));
            EXPECT_EQ(row.cells.at(2).borders.value("left"), "nil");
            EXPECT_EQ(row.cells.at(2).text, QString());
        } else {
            ASSERT_EQ(row.cells.size(), 3) << r;
            EXPECT_EQ(row.cells.at(1).width, 4000);
            EXPECT_FALSE(row.cells.at(1).borders.contains("top"));
        }
    }
}

TEST_F(BookExportTest, SensorNumbersRunOverGroupsWithOneHeadingPerGroup)
{
    const DocxReader::Body body =
            written({}, { { { SensorKind::Optical, 1 }, { SensorKind::Vtm, 1 }, { SensorKind::None, 1 } } });
    QStringList titles;
    for (const DocxReader::Block &block : body.blocks) {
        if (!block.text.isEmpty())
            titles.append(block.text);
    }
    // The number goes on from group to group, so the three sensors are 1к, 2к and 3к and not each
    // 1к.
    EXPECT_EQ(titles,
              (QStringList{
                      QStringLiteral("  Датчики обратной связи: оптика"), QStringLiteral(" DB15F   Датчик цифровой 1к"),
                      QStringLiteral("  Датчики обратной связи: ВТМ"), QStringLiteral(" DB15F   Датчик положения 2к"),
                      // kind 0 takes the first template under the other title
                      QStringLiteral("  Датчики обратной связи: оптика"),
                      QStringLiteral(" DB15F   Датчик положения 3к") }));
    ASSERT_EQ(body.tables.size(), 3);
    QStringList vtm;
    // Number and signal are compared as pairs, as the contacts of this template jump from 6 to 11.
    for (const DocxReader::Row &row : body.tables.at(1).rows)
        vtm.append(row.cells.at(0).text + "/" + row.cells.at(1).text);
    EXPECT_EQ(vtm,
              (QStringList{ QStringLiteral("Контакт/Сигнал"), QStringLiteral("1/IC-12к"), QStringLiteral("2/GND_2к"),
                            QStringLiteral("3/SIN_2к"), QStringLiteral("4/GND_2к"), QStringLiteral("5/COS_2к"),
                            QStringLiteral("6/GND_2к"), QStringLiteral("11/Привод подачи 2к"),
                            QStringLiteral("12/Общ. аналоговый"), "13/GND", "14/+12V", "15/-12V" }));
    EXPECT_EQ(body.tables.at(2).rows.size(), 12);
}

struct SensorBreakCase
{
    SensorGroups groups;
    QStringList outline;
};

// gtest finds this through the type of the parameter. A failing case is then shown as kind:count
// pairs in place of a dump of its bytes.
void PrintTo(const SensorBreakCase &c, std::ostream *os)
{
    for (const SensorGroup &group : c.groups)
        *os << int(group.kind) << ":" << group.count << " ";
}

// WithParamInterface alone adds the parameter; TestWithParam would bring in testing::Test a second
// time beside the one in BookExportTest.
class SensorPageBreakTest : public BookExportTest, public testing::WithParamInterface<SensorBreakCase>
{ };

TEST_P(SensorPageBreakTest, BreaksAfterThirtyEightLines)
{
    QStringList outline;
    for (const QString &token : written({}, GetParam().groups).outline()) {
        // Keep the structure: headings "H", titles "S", tables, breaks.
        outline.append(token.startsWith(QStringLiteral("  Датчики"))        ? QStringLiteral("H")
                               : token.startsWith(QStringLiteral(" DB15F")) ? QStringLiteral("S")
                                                                            : token);
    }
    EXPECT_EQ(outline, GetParam().outline);
}

// A sensor takes 14 lines: its title, twelve table rows and a blank paragraph; the heading takes
// one more. After two tables the page holds 1 + 2 x 14 = 29 lines and goes on, after three it
// holds 43 and breaks. Counts of zero and below add nothing, so only the closing paragraph remains
// in the last case.
INSTANTIATE_TEST_SUITE_P(
        Sensors, SensorPageBreakTest,
        testing::Values(
                // 1 + 3 x 14 > 38: a new page after the third table, and the
                // fourth table starts with the heading again.
                SensorBreakCase{ { { { SensorKind::Optical, 4 }, { SensorKind::None, 0 }, { SensorKind::None, 0 } } },
                                 { "", "H", "S", "T", "", "S", "T", "", "S", "T", "B", "", "H", "S", "T", "" } },
                // The last table of the first group may be followed by a break ...
                SensorBreakCase{ { { { SensorKind::Optical, 3 }, { SensorKind::None, 0 }, { SensorKind::None, 0 } } },
                                 { "", "H", "S", "T", "", "S", "T", "", "S", "T", "B", "" } },
                // ... that of the third group never is.
                SensorBreakCase{ { { { SensorKind::None, 0 }, { SensorKind::None, 0 }, { SensorKind::Optical, 3 } } },
                                 { "", "H", "S", "T", "", "S", "T", "", "S", "T", "" } },
                // No sensors: nothing is written.
                SensorBreakCase{ { { { SensorKind::Optical, 0 }, { SensorKind::Vtm, 0 }, { SensorKind::Selsyn, -1 } } },
                                 { "" } }));

TEST_F(BookExportTest, SensorKindWithoutTemplateIsReportedAndLeftOut)
{
    const BookExport::Result result =
            run({}, { { { SensorKind(4), 2 }, { SensorKind::Selsyn, 1 }, { SensorKind::None, 0 } } });
    // A kind without a template does not fail the run: the file is saved and the trouble is
    // listed. The group of two sensors makes one problem, not two, and the group number in it
    // counts from 1.
    ASSERT_EQ(result.status, BookExport::Result::Status::Saved);
    ASSERT_EQ(result.problems.size(), 1);
    EXPECT_TRUE(result.problems.first().contains(QStringLiteral("группа 1"))) << result.problems.first().toStdString();
    EXPECT_TRUE(result.problems.first().contains(QStringLiteral("вида датчика 4")));
    const DocxReader::Body body = DocxReader::read(path());
    ASSERT_EQ(body.tables.size(), 1);
    EXPECT_TRUE(body.outline().contains(QStringLiteral("  Датчики обратной связи: сельсин")));
    // Sensors left out use up no numbers: the selsyn one is 1к although two stood before it.
    EXPECT_TRUE(body.outline().contains(QStringLiteral(" DB15F   Датчик положения 1к")));
}

TEST_F(BookExportTest, StepCountIsTheNumberOfStepsOfARun)
{
    const QVector<BoardSnapshot> boards = {
        board(QStringLiteral("A"), 0, { connector("X1", true, 5), connector("X2", false, 0) }),
        board(QStringLiteral("B"), 0, { connector("X1", true, 7, true) }),
    };
    const SensorGroups sensors = { { { SensorKind::Optical, 2 }, { SensorKind(9), 1 }, { SensorKind::Selsyn, 1 } } };
    run(boards, sensors);
    EXPECT_EQ(m_steps, BookExport::stepCount({ { 2, 5 }, { 1, 7 } }, sensors));
    // In numbers 3 + 7 + 8 + 3 + 1 + 2 = 24. A connector counts even with no pins, and the group
    // of unknown kind still takes one step for itself though its sensor takes none.
    EXPECT_EQ(m_steps, 3 + (2 + 5) + (1 + 7) + (2 + 1) + 1 + (1 + 1));
}

TEST_F(BookExportTest, FailedOrCancelledRunLeavesTheTargetAsItWas)
{
    {
        // In a block of its own so that the file is closed, and its bytes written, before the
        // export starts.
        QFile old(path());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    BookExport::Job job;
    job.targetPath = path();
    ExportSteps quiet(nullptr, nullptr);
    // Each output is dropped after its run, as its owner would: an output
    // that is not committed leaves nothing behind once it is gone (on
    // Windows its temporary file is visible until then).
    auto failing = std::make_unique<DocxPackage>(job.targetPath);
    const BookExport::Result failed = BookExport::run(
            job,
            [](BoardSnapshot *, QString *error) {
                *error = QStringLiteral("b.st: gone");
                return BookExport::NextBoard::Failed;
            },
            &quiet, failing.get());
    failing.reset();
    EXPECT_EQ(failed.status, BookExport::Result::Status::Failed);
    EXPECT_EQ(failed.error, "b.st: gone");

    std::atomic<bool> cancel{ false };
    int calls = 0;
    // Sets the flag in the third step. The comparison runs on every call, so a fourth step would
    // clear it again; calls == 3 below shows that none came. A full run would take 3 + (1 + 5) =
    // 9.
    ExportSteps steps([&]() { cancel = ++calls == 3; }, &cancel);
    const BoardSnapshot b = board(QStringLiteral("A"), 0, { connector("X1", true, 5) });
    bool given = false;
    auto cancelling = std::make_unique<DocxPackage>(job.targetPath);
    const BookExport::Result cancelled = BookExport::run(
            job,
            [&](BoardSnapshot *snapshot, QString *) {
                if (given)
                    return BookExport::NextBoard::End;
                given = true;
                *snapshot = b;
                return BookExport::NextBoard::Board;
            },
            &steps, cancelling.get());
    cancelling.reset();
    EXPECT_EQ(cancelled.status, BookExport::Result::Status::Cancelled);
    EXPECT_EQ(calls, 3);

    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "old");
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{ "out.docx" });
}

TEST_F(BookExportTest, UnwritableTargetIsReportedByName)
{
    BookExport::Job job;
    // The directory missing/ is not created, and the board source ends at once without an error,
    // so the failure has to come from the output.
    job.targetPath = m_dir.filePath(QStringLiteral("missing/out.docx"));
    ExportSteps steps(nullptr, nullptr);
    DocxPackage package(job.targetPath);
    const BookExport::Result result = BookExport::run(
            job, [](BoardSnapshot *, QString *) { return BookExport::NextBoard::End; }, &steps, &package);
    EXPECT_EQ(result.status, BookExport::Result::Status::Failed);
    EXPECT_TRUE(result.error.startsWith(job.targetPath)) << result.error.toStdString();
    EXPECT_FALSE(QFile::exists(job.targetPath));
}

TEST_F(BookExportTest, TextsAreEscapedAndCharactersXmlCannotHoldAreDropped)
{
    Connector c = connector("X1", true, 2);
    // U+0001, U+001F and U+FFFF lie outside the characters XML 1.0 allows and have no escaped form
    // either, so they are dropped. The markup characters are escaped and come back unchanged from
    // the reader.
    c.pins[0].signal = QStringLiteral("a<b>&\"c\x01\x1f d\uFFFF");
    // QXmlStreamReader keeps blanks whatever xml:space says, so this shows only that they are in
    // the file; the next test looks at the attribute.
    c.pins[0].auxText = QStringLiteral("  two  blanks");
    // One, two, three and four bytes in UTF-8.
    const QString wide = QStringLiteral("z\u044F\u20AC") + QString::fromUcs4(U"\U0001D11E");
    c.pins[1].signal = wide;
    const DocxReader::Body body = written({ board(QStringLiteral("Q&A"), 0, { c }) });
    ASSERT_EQ(body.tables.size(), 1);
    EXPECT_EQ(body.tables.first().rows.first().cells.at(1).text, QStringLiteral("a<b>&\"c d"));
    EXPECT_EQ(body.tables.first().rows.first().cells.at(2).text, QStringLiteral("  two  blanks"));
    EXPECT_EQ(body.tables.first().rows.at(1).cells.at(1).text, wide);
    EXPECT_TRUE(body.outline().at(1).startsWith(QStringLiteral("Q&A  X1")));
    // Half of a surrogate pair is no character, so it goes while the text on both sides of it
    // stays. The full pair in wide above passes whole.
    const QString loneSurrogate = QStringLiteral("ok") + QChar(0xD800) + QStringLiteral("x");
    EXPECT_EQ(DocxBodyWriter::xmlSafe(loneSurrogate), QStringLiteral("okx"));
}

TEST_F(BookExportTest, TextsWhoseBlanksMatterSayThatTheyDo)
{
    Connector c = connector("X1", true, 4);
    c.pins[0].signal = QStringLiteral(" lead");
    c.pins[1].signal = QStringLiteral("trail ");
    c.pins[2].signal = QStringLiteral("a  b");
    c.pins[3].signal = QStringLiteral("one blank\ttab");
    written({ board(QStringLiteral("B"), 0, { c }) });
    QString error;
    // Read as raw XML, since the cells of DocxReader do not keep the attribute.
    const QByteArray document = DocxReader::readPart(path(), QStringLiteral("word/document.xml"), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    QXmlStreamReader xml(document);
    QStringList preserved;
    QStringList plain;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.qualifiedName() != QLatin1String("w:t"))
            continue;
        // A w:t without this attribute may lose its outer blanks when the file is opened.
        const bool preserve = xml.attributes().value(QLatin1String("xml:space")) == QLatin1String("preserve");
        (preserve ? preserved : plain).append(xml.readElementText());
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // The headings start with blanks or hold two in a row.
    EXPECT_TRUE(preserved.contains(kMachineHeading));
    for (const QString &text : { QStringLiteral(" lead"), QStringLiteral("trail "), QStringLiteral("a  b") })
        EXPECT_TRUE(preserved.contains(text)) << text.toStdString();
    // The tab splits the text in two, and each half is then judged by itself.
    EXPECT_TRUE(plain.contains(QStringLiteral("one blank")));
    EXPECT_TRUE(plain.contains(QStringLiteral("tab")));
    // The other direction: a text without the attribute has no blank at either end and no two in a
    // row.
    for (const QString &text : plain)
        EXPECT_FALSE(text.startsWith(' ') || text.endsWith(' ') || text.contains("  ")) << text.toStdString();
}

TEST(XmlBytesTest, PiecesReachTheDeviceWholeAndInOrder)
{
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    {
        // Pieces far smaller than what is written, and a text larger than
        // a piece.
        XmlBytes xml(&buffer, 8);
        xml << "<a n=\"" << 1234567 << "\">";
        // operator<< writes markup and numbers as they are, while text() escapes its argument and
        // turns it into UTF-8, the last letter taking two bytes.
        xml.text(QStringLiteral("0123456789<>&\"\u044F")) << "</a>";
        // Pieces go out while writing; flush() is needed for what is left of the last one.
        EXPECT_GT(buffer.size(), 0);
        EXPECT_TRUE(xml.flush());
    }
    EXPECT_EQ(buffer.data(), QByteArray("<a n=\"1234567\">0123456789&lt;&gt;&amp;&quot;\xD1\x8F</a>"));
}

TEST(SketchMarksTest, PiecesOfARowThatContinueEachOtherAreOneLine)
{
    QVector<Pin> pins(4);
    // The last pin is only there as the contact under the third row; its own lines are not asked
    // for.
    const QVector<int> shapes = { 1, 2, 3, 3 };
    for (int i = 0; i < pins.size(); ++i)
        pins[i].drawShape = shapes.at(i);
    const double width = 100;
    const double height = 21;
    // About 66.7 and 25 with this width: the x of the upright wire and of the contact's pivot.
    const double wire = width - width / 3;
    const double pivot = width / 4;
    // Shape 2 under shape 1: the tail from above and the row's own tick
    // are one upright wire from the top down to the lower stroke.
    const QVector<CellLine> second = SketchMarks::rowLines(pins, 1, width, height);
    EXPECT_EQ(second.count(CellLine{ wire, 0, wire, 15 }), 1);
    // Tail and tick count as one here; left apart they would make it five.
    EXPECT_EQ(second.size(), 4);
    // A contact above another: its pivot and the rise of the one below
    // run through the whole row, still drawn by this row alone.
    const QVector<CellLine> third = SketchMarks::rowLines(pins, 2, width, height);
    EXPECT_EQ(third.count(CellLine{ pivot, 0, pivot, height }), 1);
    EXPECT_EQ(third.size(), 3);
    // Nothing to join: the pieces stay as they are.
    const QVector<CellLine> first = SketchMarks::rowLines(pins, 0, width, height);
    // In from the right edge at height 10, then down to the bottom of the row, where the next row
    // takes over.
    EXPECT_EQ(first, (QVector<CellLine>{ { width, 10, wire, 10 }, { wire, 10, wire, height } }));
}

TEST_F(BookExportTest, PackageHoldsStylesAndSettingsOfTheDocument)
{
    // A book without boards or sensors still has to hold every part read below.
    written({});
    QString error;
    const QByteArray styles = DocxReader::readPart(path(), QStringLiteral("word/styles.xml"), &error);
    EXPECT_TRUE(styles.contains("w:ascii=\"Times New Roman\"")) << error.toStdString();
    // w:sz counts half points, so this is 12 point type.
    EXPECT_TRUE(styles.contains("<w:sz w:val=\"24\"/>"));
    const QByteArray settings = DocxReader::readPart(path(), QStringLiteral("word/settings.xml"), &error);
    EXPECT_TRUE(settings.contains("w:name=\"compatibilityMode\"") && settings.contains("w:val=\"15\""));
    const QByteArray document = DocxReader::readPart(path(), QStringLiteral("word/document.xml"), &error);
    // Twentieths of a point: 11906 by 16838 is A4 upright, and the margins of 567 are one
    // centimetre.
    EXPECT_TRUE(document.contains("<w:pgSz w:w=\"11906\" w:h=\"16838\"/>"));
    EXPECT_TRUE(document.contains("w:top=\"567\" w:right=\"567\" w:bottom=\"567\" w:left=\"567\""));
    // A program finds the main document inside the zip through these two parts.
    EXPECT_FALSE(DocxReader::readPart(path(), QStringLiteral("[Content_Types].xml"), &error).isEmpty());
    EXPECT_FALSE(DocxReader::readPart(path(), QStringLiteral("_rels/.rels"), &error).isEmpty());
}
