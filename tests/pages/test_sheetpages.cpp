#include "common/pdftext.h"

#include "diff/sheetdiff.h"
#include "doc/signaltable.h"
#include "pdfoutput.h"
#include "word/exportsteps.h"
#include "word/wordexport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

namespace {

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
            pin.byteNo = p / 8;
            pin.bitNo = p % 8;
            connector.pins.append(pin);
        }
        board.connectors.append(connector);
    }
    return board;
}

} // namespace

// The page the comparison names for a connector's sheet is the page of the
// full PDF export on which that connector's heading stands.
TEST(SheetPages, AreThePagesOfTheFullExport)
{
    const QVector<Board> types = {
        boardType(QStringLiteral("A"),
                  { { 40, false }, { 5, false }, { 5, false }, { 40, false }, { 8, true }, { 3, false } }),
        boardType(QStringLiteral("B"), { { 20, false }, { 20, false }, { 20, false }, { 6, false } }),
        boardType(QStringLiteral("C"), { { 40, false } }),
    };
    std::vector<std::unique_ptr<SignalTable>> tables;
    QStringList headings;
    QVector<int> expected;
    int nextPage = 1;
    for (const Board &type : types) {
        tables.push_back(std::make_unique<SignalTable>());
        tables.back()->BuildFromBoard(&type);
        expected += SheetDiff::sheetPages(*tables.back(), &nextPage);
        for (const Connector &connector : type.connectors)
            headings << type.name + QStringLiteral("  ") + connector.name + QStringLiteral(" input ");
    }

    QTemporaryDir dir;
    WordExport::Job job;
    job.targetPath = dir.filePath(QStringLiteral("out.pdf"));
    job.machineName = QStringLiteral("M");
    size_t next = 0;
    PdfOutput output(job.targetPath);
    ExportSteps steps(nullptr, nullptr);
    const WordExport::Result result = WordExport::run(
            job,
            [&](BoardSnapshot *snapshot, QString *) {
                if (next == tables.size())
                    return WordExport::NextBoard::End;
                *snapshot = tables.at(next++)->TakeSnapshot();
                return WordExport::NextBoard::Board;
            },
            &steps, &output);
    ASSERT_EQ(result.status, WordExport::Result::Status::Saved) << result.error.toStdString();

    QFile file(job.targetPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList pages = PdfText::pageTexts(file.readAll());
    QVector<int> found;
    for (const QString &heading : headings) {
        int page = 0;
        for (int p = 0; p < pages.size() && page == 0; ++p)
            page = pages.at(p).contains(heading) ? p + 1 : 0;
        found << page;
    }
    EXPECT_EQ(found, expected);
}
