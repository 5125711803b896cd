#include "common/pdftext.h"

#include "core/book/bookbuilder.h"
#include "core/book/bookexport.h"
#include "core/book/exportsteps.h"
#include "pages/bookpages.h"
#include "pages/pagefont.h"
#include "pages/pdfoutput.h"
#include "pages/signaltablepages.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

Connector connector(const QString &name, int pins, bool isPaint = false)
{
    Connector result;
    result.name = name;
    result.isInput = true;
    result.isPaint = isPaint;
    for (int i = 0; i < pins; ++i) {
        Pin pin;
        pin.pinLabel = QString::number(i + 1);
        pin.signal = QStringLiteral("S_%1_%2").arg(name).arg(i + 1);
        pin.auxText = QStringLiteral("A%1").arg(i + 1);
        // A Paint connector: pairs of a stroke with its tail and a switch contact.
        pin.drawShape = isPaint ? (i % 2 == 0 ? 1 : 3) : 0;
        pin.drawNumber = i / 2 + 1;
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

// Finds each text after the one before it; returns the first one missing.
QString firstMissingInOrder(const QString &text, const QStringList &expected)
{
    qsizetype at = 0;
    for (const QString &item : expected) {
        const qsizetype found = text.indexOf(item, at);
        if (found < 0)
            return item;
        at = found + item.size();
    }
    return QString();
}

QStringList signalsOf(const QVector<BoardSnapshot> &boards)
{
    QStringList names;
    for (const BoardSnapshot &b : boards) {
        for (const Connector &c : b.connectors) {
            for (const Pin &pin : c.pins)
                names << pin.signal;
        }
    }
    return names;
}

class PdfExportTest : public testing::Test
{
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("out.pdf")); }

    BookExport::Result run(const QVector<BoardSnapshot> &boards, const SensorGroups &sensors, ExportSteps *steps)
    {
        BookExport::Job job;
        job.targetPath = path();
        job.machineName = QStringLiteral("Станок 1");
        job.sensors = sensors;
        int next = 0;
        PdfOutput output(path());
        return BookExport::run(
                job,
                [&](BoardSnapshot *snapshot, QString *) {
                    if (next == boards.size())
                        return BookExport::NextBoard::End;
                    *snapshot = boards.at(next++);
                    return BookExport::NextBoard::Board;
                },
                steps, &output);
    }

    QTemporaryDir m_dir;
};

// The pages of a document of blocks, drawn into memory.
struct Drawn
{
    int pages = 0;
    QStringList texts; // of each page
};

template <typename Build>
Drawn draw(Build build)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Drawn drawn;
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        BookPages pages(&writer, &painter);
        BookBuilder document(&pages);
        build(document);
        document.finish();
        drawn.pages = pages.pageCount();
    }
    drawn.texts = PdfText::pageTexts(buffer.data());
    return drawn;
}

BookTable &addRows(BookBuilder &document, int rows)
{
    BookTable &table = document.addTable(rows, 2);
    table.setRowHeight(Twips::fromPoints(14));
    for (int r = 0; r < rows; ++r)
        table.cell(r, 0).text = QStringLiteral("R%1").arg(r + 1);
    return table;
}

} // namespace

TEST_F(PdfExportTest, EverySignalIsTextInDocumentOrderOnThePagesTheDocxBreaks)
{
    const QVector<BoardSnapshot> boards = {
        board(QStringLiteral("DI"), 0x300, { connector("X1", 5), connector("X2", 4, true) }),
        board(QStringLiteral("DO"), 0x310, { connector("Y1", 3) }),
    };
    ExportSteps steps(nullptr, nullptr);
    const BookExport::Result result =
            run(boards, { { { SensorKind::Optical, 1 }, { SensorKind::None, 0 }, { SensorKind::None, 0 } } }, &steps);
    ASSERT_EQ(result.status, BookExport::Result::Status::Saved) << result.error.toStdString();

    const QString text = PdfText::fileText(path());
    QStringList expected = { QStringLiteral("Название станка:   Станок 1"),
                             QStringLiteral("DI  X1 input   базовый адрес - 300 (HEX)") };
    expected << signalsOf(boards).mid(0, 5) << QStringLiteral("P1") << signalsOf(boards).mid(5)
             << QStringLiteral("Датчики обратной связи: оптика") << QStringLiteral("Датчик цифровой 1к")
             << QStringLiteral("COS1к") << QStringLiteral("Привод координаты 1к");
    EXPECT_EQ(firstMissingInOrder(text, expected), QString()) << text.toStdString();
    // DI's two connectors share a page, a Paint connector and a board's last
    // connector end theirs, the sensors follow on a page of their own.
    EXPECT_EQ(PdfText::pageCount(path()), 3);
}

TEST_F(PdfExportTest, FailedOrCancelledRunLeavesTheTargetAsItWas)
{
    {
        QFile old(path());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    std::atomic<bool> cancel{ false };
    int calls = 0;
    ExportSteps steps([&]() { cancel = ++calls == 3; }, &cancel);
    const BookExport::Result cancelled = run({ board(QStringLiteral("A"), 0, { connector("X1", 5) }) }, {}, &steps);
    EXPECT_EQ(cancelled.status, BookExport::Result::Status::Cancelled);

    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "old");
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{ "out.pdf" });
}

TEST_F(PdfExportTest, UnwritableTargetIsReportedByName)
{
    const QString target = m_dir.filePath(QStringLiteral("missing/out.pdf"));
    PdfOutput output(target);
    QString error;
    EXPECT_FALSE(output.open(&error));
    EXPECT_TRUE(error.startsWith(target)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(target));
}

// A4 with 1 cm margins holds 785.2 pt: 56 rows of 14 pt, or 55 under one
// line of text; the paragraph that always follows a table takes a line.
TEST(BookPagesTest, TablesGoOnOverTheNextPageRowByRow)
{
    EXPECT_EQ(draw([](BookBuilder &d) { addRows(d, 55); }).pages, 1);
    const Drawn full = draw([](BookBuilder &d) { addRows(d, 57); });
    ASSERT_EQ(full.texts.size(), 2);
    EXPECT_TRUE(full.texts.at(0).endsWith("R56")) << full.texts.at(0).toStdString();
    EXPECT_EQ(full.texts.at(1), "R57");
    const Drawn headed = draw([](BookBuilder &d) {
        d.typeText(QStringLiteral("heading"));
        d.typeParagraph();
        addRows(d, 57);
    });
    ASSERT_EQ(headed.texts.size(), 2);
    EXPECT_TRUE(headed.texts.at(0).endsWith("R55")) << headed.texts.at(0).toStdString();
}

TEST(BookPagesTest, PageBreaksAndMergeGroupsStartNewPages)
{
    EXPECT_EQ(draw([](BookBuilder &d) {
                  d.typeText(QStringLiteral("one"));
                  d.insertPageBreak();
                  d.typeText(QStringLiteral("two"));
              }).pages,
              2);
    // A merge group over the last row that fits moves to the next page
    // whole; without the merge only the rows that do not fit move.
    const Drawn plain = draw([](BookBuilder &d) { addRows(d, 60); });
    ASSERT_EQ(plain.texts.size(), 2);
    EXPECT_TRUE(plain.texts.at(0).endsWith("R56")) << plain.texts.at(0).toStdString();
    const Drawn merged = draw([](BookBuilder &d) { addRows(d, 60).mergeWithAbove(56, 0); });
    ASSERT_EQ(merged.texts.size(), 2);
    EXPECT_TRUE(merged.texts.at(0).endsWith("R55")) << merged.texts.at(0).toStdString();
    EXPECT_TRUE(merged.texts.at(1).startsWith("R56")) << merged.texts.at(1).toStdString();
}

// A text far too long for its cell (one word, or words) is cut within the
// cell with a mark; the cell beside it and the rows below keep their place.
TEST(BookPagesTest, ALongTextIsCutWithinItsCellWithAMark)
{
    const int cellWidth = 2000; // twips: 100 pt
    const QStringList texts = { QString(20000, QLatin1Char('W')), QStringLiteral("word ").repeated(4000) };
    const Drawn drawn = draw([&](BookBuilder &d) {
        BookTable &table = addRows(d, 3);
        table.setColumnWidth(0, cellWidth);
        table.setColumnWidth(1, cellWidth);
        table.cell(1, 1).text = texts.at(0);
        table.cell(2, 1).text = texts.at(1);
    });
    ASSERT_EQ(drawn.pages, 1);
    // The texts in drawing order: R1, R2, the first long text, R3, the second.
    const QString page = drawn.texts.first();
    ASSERT_TRUE(page.startsWith("R1R2")) << page.toStdString();
    const qsizetype third = page.indexOf("R3");
    ASSERT_GT(third, 0) << page.toStdString();
    const QStringList shownTexts = { page.mid(4, third - 4), page.mid(third + 2) };

    QBuffer buffer;
    QPdfWriter writer(&buffer);
    const QFontMetricsF metrics(PageFont::serif(12), &writer);
    const double points = writer.resolution() / 72.0;
    const double room = cellWidth / 20.0 - 2 * 108 / 20.0; // less the cell's margins
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const QString shown = shownTexts.at(i);
        EXPECT_TRUE(shown.endsWith(QStringLiteral("…"))) << shown.toStdString();
        EXPECT_TRUE(texts.at(i).startsWith(shown.chopped(1))) << shown.toStdString();
        EXPECT_GT(shown.size(), 5);
        EXPECT_LE(metrics.horizontalAdvance(shown) / points, room) << shown.toStdString();
    }
}

TEST(SignalTablePagesTest, EveryConnectorOnItsOwnPagesWithItsSignals)
{
    const BoardSnapshot b = board(QStringLiteral("DI"), 0x300, { connector("X1", 40), connector("X2", 6, true) });
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    int pages = 0;
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A5));
        QPainter painter(&writer);
        pages = SignalTablePages::draw(b, &writer, &painter);
    }
    const QString text = PdfText::textOf(buffer.data());
    QStringList expected = { QStringLiteral("DI  X1 input   базовый адрес - 300 (HEX)") };
    expected << signalsOf({ b }).mid(0, 40) << QStringLiteral("DI  X2 input   базовый адрес - 300 (HEX)")
             << QStringLiteral("S_X2_1") << QStringLiteral("P1");
    EXPECT_EQ(firstMissingInOrder(text, expected), QString()) << text.toStdString();
    // 40 rows do not fit on A5: X1 goes on over a second page.
    EXPECT_EQ(pages, 3);
}

int main(int argc, char **argv)
{
    // The pages need no screen; without this, listing the tests (which
    // CTest does without the tests' environment) fails where no display is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
