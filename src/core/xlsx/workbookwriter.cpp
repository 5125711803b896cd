/*
 * Collects the cells of one sheet at a time and turns the finished sheets into a saved workbook.
 * addSheet() closes the sheet before it, write() adds to the open one, and commit() closes the
 * last, gathers the deflated rows, packs and saves. The first failure stays in m_failure; from
 * then on addSheet() refuses, and commit() reports it without saving.
 */
#include "core/xlsx/workbookwriter.h"

#include "core/text/savecommit.h"

#include "core/xlsx/rowsdeflater.h"

#include <algorithm>

namespace {

// Excel's widths are in characters of the standard font; a little room on
// both sides, and long comments stay within a screen.
constexpr int kMinWidth = 6;
constexpr int kMaxWidth = 60;
constexpr int kWidthMargin = 2;
// Excel refuses a workbook with a longer sheet name.
constexpr int kMaxSheetName = 31;

} // namespace

WorkbookWriter::WorkbookWriter(const QString &targetPath)
    : m_targetPath(targetPath)
{
}

// Defined here because unique_ptr needs the complete RowsDeflater, which the header just declares.
WorkbookWriter::~WorkbookWriter() = default;

bool WorkbookWriter::addSheet(const QString &name)
{
    if (!m_failure.isEmpty())
        return false;
    // Closed before the name is checked: after a refused name no sheet is open, so later writes
    // are dropped and can't land in the previous sheet.
    finishSheet();
    if (name.isEmpty() || name.size() > kMaxSheetName) {
        fail(QStringLiteral("недопустимое имя листа \"%1\"").arg(name));
        return false;
    }
    if (!m_deflater)
        m_deflater = std::make_unique<RowsDeflater>(WorkbookPackage::kCompressionLevel);
    m_sheet = WorkbookFrame::Sheet();
    m_sheet.name = name;
    m_hasSheet = true;
    return true;
}

void WorkbookWriter::write(int row, int column, const QString &text, Style style)
{
    if (!m_hasSheet)
        return;
    m_rows.add(row, column, text, m_frame.styles().index(style));
    QVector<int> &widths = m_sheet.widths;
    if (widths.size() <= column)
        widths.resize(column + 1);
    widths[column] = std::max(widths[column], int(text.size()));
}

void WorkbookWriter::freezeRows(int rows)
{
    if (m_hasSheet)
        m_sheet.frozenRows = rows;
}

void WorkbookWriter::protectSheet()
{
    if (m_hasSheet)
        m_sheet.isProtected = true;
}

bool WorkbookWriter::commit(QString *error)
{
    if (m_frame.sheetCount() == 0 && !m_hasSheet)
        fail(QStringLiteral("в книге нет ни одного листа"));
    if (m_failure.isEmpty())
        finishSheet();
    QByteArray workbook;
    // pack() hands back its reason as text; an empty one leaves m_failure empty, and the save goes
    // ahead.
    if (m_failure.isEmpty() && deflated())
        fail(WorkbookPackage::pack(m_frame, m_cells, QDateTime::currentDateTimeUtc(), &workbook));
    if (!m_failure.isEmpty()) {
        *error = writeErrorMessage(m_targetPath, m_failure);
        return false;
    }
    return saveBytes(m_targetPath, workbook, error);
}

void WorkbookWriter::fail(const QString &reason)
{
    if (m_failure.isEmpty())
        m_failure = reason;
}

void WorkbookWriter::finishSheet()
{
    if (!m_hasSheet)
        return;
    m_rows.finish();
    WorkbookPackage::SheetCells cells;
    cells.isEmpty = m_rows.isEmpty();
    cells.dimension = m_rows.dimension();
    // m_cells, the deflater and the frame each get one entry per sheet in the same order, which
    // lets deflated() match rows to sheets by index.
    m_cells.append(cells);
    m_deflater->add(m_rows.markup());
    m_rows.clear();
    // A longest text of 3 characters gives 3 + 2 = 5, raised to 6; 20 gives 22; 100 is cut to 60.
    for (int &width : m_sheet.widths)
        width = std::clamp(width + kWidthMargin, kMinWidth, kMaxWidth);
    m_frame.addSheet(m_sheet);
    m_hasSheet = false;
}

bool WorkbookWriter::deflated()
{
    QVector<DeflatedPiece> pieces;
    // The size check also keeps the loop below within m_cells.
    if (!m_deflater->finish(&pieces) || pieces.size() != m_cells.size()) {
        fail(QStringLiteral("недостаточно памяти"));
        return false;
    }
    for (int i = 0; i < pieces.size(); ++i)
        m_cells[i].rows = std::move(pieces[i]);
    return true;
}
