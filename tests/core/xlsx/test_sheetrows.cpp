#include "workbookreadback.h"

#include "core/xlsx/workbookwriter.h"
#include "core/xlsx/xlsxwriterlibrary.h"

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

// The same cells written by libxlsxwriter itself, cell by cell, in the
// constant-memory mode whose markup SheetRows follows.
void writeWithTheLibrary(const XlsxWriterLibrary &lib, const QString &path)
{
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *workbook = lib.workbook_new_opt(QFile::encodeName(path).constData(), &options);
    ASSERT_NE(workbook, nullptr);
    // Told apart as the writer's are: the library gives equal formats one index.
    lxw_format *formats[] = { lib.workbook_add_format(workbook), lib.workbook_add_format(workbook),
                              lib.workbook_add_format(workbook) };
    lib.format_set_bold(formats[int(Style::Header)]);
    lib.format_set_bg_color(formats[int(Style::Information)], 0xE7E6E6);
    lib.format_set_unlocked(formats[int(Style::Editable)]);
    lxw_worksheet *sheet = lib.workbook_add_worksheet(workbook, "S");
    for (const CellWrite &cell : kCells)
        lib.worksheet_write_string(sheet, lxw_row_t(cell.row), lxw_col_t(cell.column), cell.text.toUtf8().constData(),
                                   formats[int(cell.style)]);
    ASSERT_EQ(lib.workbook_close(workbook), LXW_NO_ERROR);
}

} // namespace

TEST(SheetRows, CellsAreTheMarkupTheLibraryWritesForThem)
{
    QString unavailable;
    const XlsxWriterLibrary *lib = XlsxWriterLibrary::instance(&unavailable);
    if (!lib)
        GTEST_SKIP() << unavailable.toStdString();
    QTemporaryDir dir;
    const QString ours = dir.filePath("ours.xlsx");
    const QString reference = dir.filePath("library.xlsx");

    WorkbookWriter writer(ours);
    ASSERT_TRUE(writer.addSheet("S"));
    for (const CellWrite &cell : kCells)
        writer.write(cell.row, cell.column, cell.text, cell.style);
    QString error;
    ASSERT_TRUE(writer.commit(&error)) << error.toStdString();
    writeWithTheLibrary(*lib, reference);

    const std::string expected = cellMarkup(reference);
    ASSERT_NE(expected.find("<row r=\"10\">"), std::string::npos) << expected;
    EXPECT_EQ(cellMarkup(ours), expected);
}
