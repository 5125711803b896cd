#include "core/xlsx/workbookwriter.h"

#include "core/text/savecommit.h"

#include <QFile>
#include <QSaveFile>

#include "core/xlsx/rowsdeflater.h"
#include "core/xlsx/xlsxwriterlibrary.h"

#include <algorithm>
#include <cerrno>

namespace {

constexpr lxw_color_t kHeaderGrey = 0xBFBFBF;
constexpr lxw_color_t kInformationGrey = 0xE7E6E6;
// Excel's widths are in characters of the standard font; a little room on
// both sides, and long comments stay within a screen.
constexpr int kMinWidth = 6;
constexpr int kMaxWidth = 60;
constexpr int kWidthMargin = 2;

QString libraryReason(const XlsxWriterLibrary &lib, lxw_error code)
{
    switch (code) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        if (errno != 0)
            return qt_error_string(errno);
        break;
    default:
        break;
    }
    return QStringLiteral("libxlsxwriter: ") + QString::fromUtf8(lib.lxw_strerror(code));
}

} // namespace

struct WorkbookWriter::Formats
{
    const XlsxWriterLibrary &lib;
    lxw_format *header = nullptr;
    lxw_format *information = nullptr;
    lxw_format *editable = nullptr;

    Formats(const XlsxWriterLibrary &library, lxw_workbook *workbook)
        : lib(library),
          header(lib.workbook_add_format(workbook)),
          information(lib.workbook_add_format(workbook)),
          editable(lib.workbook_add_format(workbook))
    {
        lib.format_set_bold(header);
        lib.format_set_bg_color(header, kHeaderGrey);
        lib.format_set_bottom(header, LXW_BORDER_THIN);
        lib.format_set_bg_color(information, kInformationGrey);
        // Text, so that what is typed in later stays text as well ("01").
        lib.format_set_num_format(editable, "@");
        lib.format_set_unlocked(editable);
    }

    lxw_format *of(Style style) const
    {
        switch (style) {
        case Style::Header:
            return header;
        case Style::Information:
            return information;
        case Style::Editable:
            break;
        }
        return editable;
    }

    // The library's index of a style's format, given on its first use as
    // the library itself gives it to the format of a cell it writes; only
    // formats that were used go into the workbook's styles.
    int index(Style style) const { return lib.lxw_format_get_xf_index(of(style)); }
};

WorkbookWriter::WorkbookWriter(const QString &targetPath)
    : m_targetPath(targetPath),
      m_temporary(targetPath + QStringLiteral(".XXXXXX"))
{
}

WorkbookWriter::~WorkbookWriter()
{
    m_deflater.reset();
    if (m_workbook)
        m_lib->lxw_workbook_free(m_workbook);
}

bool WorkbookWriter::addSheet(const QString &name)
{
    if (!m_failure.isEmpty())
        return false;
    if (!m_workbook) {
        QString unavailable;
        m_lib = XlsxWriterLibrary::instance(&unavailable);
        if (!m_lib) {
            fail(unavailable);
            return false;
        }
        // The library writes the workbook without its cells here; commit()
        // reads it back to pack it with them.
        if (!m_temporary.open()) {
            fail(m_temporary.errorString());
            return false;
        }
        m_temporary.close();
        // The library gets no cells (SheetRows writes them), so its
        // constant-memory mode has nothing to save.
        lxw_workbook_options options = {};
        m_workbook = m_lib->workbook_new_opt(QFile::encodeName(m_temporary.fileName()).constData(), &options);
        if (!m_workbook) {
            fail(QStringLiteral("libxlsxwriter: недостаточно памяти"));
            return false;
        }
        m_formats = std::make_unique<Formats>(*m_lib, m_workbook);
        m_deflater = std::make_unique<RowsDeflater>(WorkbookPackage::kCompressionLevel);
    }
    finishSheet();
    m_sheet = m_lib->workbook_add_worksheet(m_workbook, name.toUtf8().constData());
    if (!m_sheet) {
        fail(QStringLiteral("недопустимое имя листа \"%1\"").arg(name));
        return false;
    }
    return true;
}

void WorkbookWriter::write(int row, int column, const QString &text, Style style)
{
    if (!m_sheet)
        return;
    m_rows.add(row, column, text, m_formats->index(style));
    if (m_widths.size() <= column)
        m_widths.resize(column + 1);
    m_widths[column] = std::max(m_widths[column], int(text.size()));
}

void WorkbookWriter::freezeRows(int rows)
{
    if (m_sheet)
        m_lib->worksheet_freeze_panes(m_sheet, lxw_row_t(rows), 0);
}

void WorkbookWriter::protectSheet()
{
    if (!m_sheet)
        return;
    lxw_protection options = {};
    options.format_columns = LXW_TRUE;
    options.format_rows = LXW_TRUE;
    m_lib->worksheet_protect(m_sheet, nullptr, &options);
}

bool WorkbookWriter::commit(QString *error)
{
    if (!m_workbook && m_failure.isEmpty())
        fail(QStringLiteral("в книге нет ни одного листа"));
    if (m_failure.isEmpty())
        finishSheet();
    if (m_failure.isEmpty() && closeWorkbook() && deflated())
        return packInto(error);
    *error = writeErrorMessage(m_targetPath, m_failure);
    return false;
}

bool WorkbookWriter::packInto(QString *error)
{
    QFile skeleton(m_temporary.fileName());
    if (!skeleton.open(QIODevice::ReadOnly)) {
        *error = writeErrorMessage(m_targetPath, skeleton.errorString());
        return false;
    }
    const QByteArray parts = skeleton.readAll();
    if (skeleton.error() != QFileDevice::NoError) {
        *error = writeErrorMessage(m_targetPath, skeleton.errorString());
        return false;
    }
    QByteArray workbook;
    const QString reason = WorkbookPackage::pack(parts, &workbook, m_cells);
    if (!reason.isEmpty()) {
        *error = writeErrorMessage(m_targetPath, reason);
        return false;
    }
    QSaveFile target(m_targetPath);
    if (!target.open(QIODevice::WriteOnly)) {
        *error = writeErrorMessage(m_targetPath, target.errorString());
        return false;
    }
    return writeAllToSaveFile(target, workbook, error) && commitSaveFile(target, error);
}

void WorkbookWriter::fail(const QString &reason)
{
    if (m_failure.isEmpty())
        m_failure = reason;
}

void WorkbookWriter::finishSheet()
{
    if (!m_sheet)
        return;
    m_rows.finish();
    WorkbookPackage::SheetCells cells;
    cells.isEmpty = m_rows.isEmpty();
    cells.dimension = m_rows.dimension();
    m_cells.append(cells);
    m_deflater->add(m_rows.markup());
    m_rows.clear();
    for (int column = 0; column < m_widths.size(); ++column) {
        const int width = std::clamp(m_widths.at(column) + kWidthMargin, kMinWidth, kMaxWidth);
        m_lib->worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr);
    }
    m_widths.clear();
    m_sheet = nullptr;
}

bool WorkbookWriter::deflated()
{
    QVector<DeflatedPiece> pieces;
    if (!m_deflater->finish(&pieces) || pieces.size() != m_cells.size()) {
        fail(QStringLiteral("недостаточно памяти"));
        return false;
    }
    for (int i = 0; i < pieces.size(); ++i)
        m_cells[i].rows = std::move(pieces[i]);
    return true;
}

bool WorkbookWriter::closeWorkbook()
{
    errno = 0;
    // workbook_close() frees the workbook whatever it returns.
    const lxw_error code = m_lib->workbook_close(m_workbook);
    m_workbook = nullptr;
    if (code != LXW_NO_ERROR) {
        fail(libraryReason(*m_lib, code));
        return false;
    }
    return true;
}
