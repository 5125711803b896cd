/*
 * Holds page numbers and page selection against real PDF exports. Boards are described by their
 * connectors' pin counts, built into signal tables and exported by exportPages(), which returns
 * the text of each page. One test looks up every connector's heading in those texts and compares
 * the pages with the ones SheetDiff computes; the other exports the same tables again through
 * ReprintOutput and compares the pages it keeps with those of the full export.
 */
#include "common/pdftext.h"

#include "core/book/bookexport.h"
#include "core/book/exportsteps.h"
#include "core/diff/reprintoutput.h"
#include "core/diff/sheetdiff.h"
#include "core/doc/signaltable.h"
#include "pages/pdfoutput.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

// Each pair is a connector's pin count and whether it is a Paint one; the connectors are named X1,
// X2 and so on by position.
Board boardType(const QString &name, const QVector<std::pair<int, bool>> &connectors)
{
    Board board;
    board.name = name;
    for (int c = 0; c < connectors.size(); ++c) {
        Connector connector;
        connector.name = QStringLiteral("X%1").arg(c + 1);
        connector.isInput = true;
        connector.isPaint = connectors.at(c).second;
        for (int p = 0; p < connectors.at(c).first; ++p) {
            Pin pin;
            pin.pinLabel = QString::number(p + 1);
            // Eight pins share a byte: the tenth pin (p = 9) gets byte 1, bit 1.
            pin.byteNo = p / 8;
            pin.bitNo = p % 8;
            connector.pins.append(pin);
        }
        board.connectors.append(connector);
    }
    return board;
}

// Exports the tables (and a sensor group) into a PDF at path, through the
// output that wrap makes of the PDF output; returns the text of each page.
QStringList exportPages(const std::vector<std::unique_ptr<SignalTable>> &tables, const QString &path,
                        const std::function<BookOutput *(BookOutput &pdf)> &wrap)
{
    BookExport::Job job;
    job.targetPath = path;
    job.machineName = QStringLiteral("M");
    job.sensors = { { { SensorKind::Optical, 1 }, { SensorKind::None, 0 }, { SensorKind::None, 0 } } };
    // Kept outside the callback, which takes it by reference and hands out one table per call
    // until it answers End.
    size_t next = 0;
    PdfOutput pdf(path);
    ExportSteps steps(nullptr, nullptr);
    const BookExport::Result result = BookExport::run(
            job,
            [&](BoardSnapshot *snapshot, QString *) {
                if (next == tables.size())
                    return BookExport::NextBoard::End;
                *snapshot = tables.at(next++)->takeSnapshot();
                return BookExport::NextBoard::Board;
            },
            &steps, wrap(pdf));
    // A fatal ASSERT cannot be used in a function that returns a value, so after a failed export
    // the caller still gets whatever pages the file holds.
    EXPECT_EQ(result.status, BookExport::Result::Status::Saved) << result.error.toStdString();
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return PdfText::pageTexts(file.readAll());
}

} // namespace

// The page the comparison names for a connector's sheet is the page of the
// full PDF export on which that connector's heading stands.
TEST(SheetPages, AreThePagesOfTheFullExport)
{
    // Long, short and Paint connectors are mixed so that some share a page and others do not. The
    // list is declared before the tables, so the boards outlive the tables built from their
    // addresses.
    const QVector<Board> types = {
        boardType(QStringLiteral("A"),
                  { { 40, false }, { 5, false }, { 5, false }, { 40, false }, { 8, true }, { 3, false } }),
        boardType(QStringLiteral("B"), { { 20, false }, { 20, false }, { 20, false }, { 6, false } }),
        boardType(QStringLiteral("C"), { { 40, false } }),
    };
    std::vector<std::unique_ptr<SignalTable>> tables;
    QStringList headings;
    QVector<int> expected;
    // One counter runs through all the boards, because the export is a single document: each call
    // gets the address of the same variable, starting at page 1.
    int nextPage = 1;
    for (const Board &type : types) {
        tables.push_back(std::make_unique<SignalTable>());
        tables.back()->buildFromBoard(&type);
        expected += SheetDiff::sheetPages(*tables.back(), &nextPage);
        // Added in connector order, the same order in which the pages are expected, since the two
        // lists are compared item by item.
        for (const Connector &connector : type.connectors)
            headings << type.name + QStringLiteral("  ") + connector.name + QStringLiteral(" input ");
    }

    QTemporaryDir dir;
    const QStringList pages =
            exportPages(tables, dir.filePath(QStringLiteral("out.pdf")), [](BookOutput &pdf) { return &pdf; });
    QVector<int> found;
    for (const QString &heading : headings) {
        // 0 means not found and can never match, as pages count from 1. The search stops at the
        // first page with the heading: index 2 gives page 3.
        int page = 0;
        for (int p = 0; p < pages.size() && page == 0; ++p)
            page = pages.at(p).contains(heading) ? p + 1 : 0;
        found << page;
    }
    EXPECT_EQ(found, expected);
}

// The reprint set: a page listing the changes, then the chosen pages of the
// full export exactly as they are there, and with keepFrom every page from
// there on (the sensor tables).
TEST(SheetPages, ReprintKeepsTheChosenPagesOfTheFullExport)
{
    const QVector<Board> types = {
        boardType(QStringLiteral("A"), { { 40, false }, { 5, false }, { 5, false }, { 8, true } }),
        boardType(QStringLiteral("B"), { { 20, false }, { 20, false }, { 20, false } }),
    };
    std::vector<std::unique_ptr<SignalTable>> tables;
    for (const Board &type : types) {
        tables.push_back(std::make_unique<SignalTable>());
        tables.back()->buildFromBoard(&type);
        tables.back()->setSignal(0, 0, type.name + QStringLiteral("_SIGNAL"));
    }
    QTemporaryDir dir;
    const QStringList full =
            exportPages(tables, dir.filePath(QStringLiteral("full.pdf")), [](BookOutput &pdf) { return &pdf; });
    // Fatal, because the checks below index up to full[4].
    ASSERT_EQ(full.size(), 5); // A: X1+X2, X3+X4; B: X1+X2, X3; the sensors

    const QStringList firstPage{ QStringLiteral("Лист изменений"), QStringLiteral("X1/1: A → B") };
    // Owned here because the callback returns only a bare pointer, which the export goes on using
    // after the callback has ended.
    std::unique_ptr<ReprintOutput> reprint;
    const QStringList chosen = exportPages(tables, dir.filePath(QStringLiteral("chosen.pdf")), [&](BookOutput &pdf) {
        // The chosen pages are 1-based: 2 and 4 are full[1] and full[3]. With 0 as the last
        // argument no further pages follow, so the sensors' page 5 is left out and the set has 1 +
        // 2 = 3 pages.
        reprint = std::make_unique<ReprintOutput>(pdf, firstPage, QSet<int>{ 2, 4 }, 0);
        return reprint.get();
    });
    ASSERT_EQ(chosen.size(), 3);
    EXPECT_TRUE(chosen[0].contains(QStringLiteral("Лист изменений"))) << chosen[0].toStdString();
    EXPECT_EQ(chosen[1], full[1]);
    EXPECT_EQ(chosen[2], full[3]);

    const QStringList sensors = exportPages(tables, dir.filePath(QStringLiteral("sensors.pdf")), [&](BookOutput &pdf) {
        // Page 1 is chosen by the set and page 5 comes in only through the last argument, so the
        // result is the list of changes, full[0] and full[4]. The wrapper replaced here belongs to
        // an export that has already ended.
        reprint = std::make_unique<ReprintOutput>(pdf, firstPage, QSet<int>{ 1 }, 5);
        return reprint.get();
    });
    ASSERT_EQ(sensors.size(), 3);
    EXPECT_EQ(sensors[1], full[0]);
    EXPECT_EQ(sensors[2], full[4]);
}
