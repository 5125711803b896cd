#include "workbookreadback.h"

#include "core/xlsx/workbookwriter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

using Style = WorkbookWriter::Style;

struct CellWrite
{
    int row;
    int column;
    QString text;
    Style style;
};

// Texts the markup must escape or keep as they are, on rows and columns
// with gaps, in every style; the first style used is not the first made.
const QVector<CellWrite> kCells = {
    { 0, 0, "Плата", Style::Information },
    { 0, 1, "", Style::Editable },
    { 0, 2, "01", Style::Header },
    { 1, 1, " lead", Style::Editable },
    { 1, 2, "trail\t", Style::Editable },
    { 1, 3, "\nline", Style::Editable },
    { 4, 0, "a&b<c>\"'", Style::Information },
    { 4, 1, QStringLiteral("x\x01y\r\v\x1f\x7f"), Style::Editable },
    { 4, 2, "Тест\nдва", Style::Header },
    { 4, 27, "=SUM(A1)", Style::Editable },
    { 9, 5, "_x0041_", Style::Editable },
    { 9, 6, QStringLiteral("\U0001D11E ключ") + QChar(0xD800), Style::Editable },
};

QByteArray between(const QByteArray &bytes, const char *from, const char *to)
{
    const qsizetype start = bytes.indexOf(from);
    const qsizetype end = bytes.indexOf(to, start);
    return start < 0 || end < 0 ? QByteArray() : bytes.mid(start, end - start);
}

// The <dimension> and <sheetData> of a sheet part: everything its cells
// decide.
std::string cellMarkup(const QString &path)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return {};
    const QByteArray sheet = WorkbookReadback::detail::part(zip, QStringLiteral("xl/worksheets/sheet1.xml"));
    return (between(sheet, "<dimension", "<sheetView") + between(sheet, "<sheetData", "<pageMargins")).toStdString();
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The markup libxlsxwriter's constant-memory mode wrote for these cells,
// kept as the fixture when the export stopped using the library.
TEST(SheetRows, CellsAreTheMarkupOfTheFixture)
{
    QTemporaryDir dir;
    const QString ours = dir.filePath("ours.xlsx");
    WorkbookWriter writer(ours);
    ASSERT_TRUE(writer.addSheet("S"));
    for (const CellWrite &cell : kCells)
        writer.write(cell.row, cell.column, cell.text, cell.style);
    QString error;
    ASSERT_TRUE(writer.commit(&error)) << error.toStdString();

    const std::string expected = contentOf(QStringLiteral(EZH_TEST_DATA "/xlsx/cells.xml")).toStdString();
    ASSERT_NE(expected.find("<row r=\"10\">"), std::string::npos) << expected;
    EXPECT_EQ(cellMarkup(ours), expected);
}
