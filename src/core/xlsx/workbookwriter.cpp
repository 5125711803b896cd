#include "workbookwriter.h"

#include "text/savecommit.h"

#include <QFile>
#include <QSaveFile>

#include "xlsx/xlsxwriterlibrary.h"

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
    lxw_format *header = nullptr;
    lxw_format *information = nullptr;
    lxw_format *editable = nullptr;

    Formats(const XlsxWriterLibrary &lib, lxw_workbook *workbook)
        : header(lib.workbook_add_format(workbook)),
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
};

WorkbookWriter::WorkbookWriter(const QString &targetPath)
    : m_targetPath(targetPath),
      m_temporary(targetPath + QStringLiteral(".XXXXXX"))
{
}

WorkbookWriter::~WorkbookWriter()
{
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
        // The name is taken now, beside the target, so that the final
        // replacement stays within one file system.
        if (!m_temporary.open()) {
            fail(m_temporary.errorString());
            return false;
        }
        m_temporary.close();
        // Rows go to the file as they are written, their strings inline:
        // several times faster on a large project than keeping every cell
        // and a table of shared strings until the end.
        lxw_workbook_options options = {};
        options.constant_memory = LXW_TRUE;
        m_workbook = m_lib->workbook_new_opt(QFile::encodeName(m_temporary.fileName()).constData(), &options);
        if (!m_workbook) {
            fail(QStringLiteral("libxlsxwriter: недостаточно памяти"));
            return false;
        }
        m_formats = std::make_unique<Formats>(*m_lib, m_workbook);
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
    const lxw_error code = m_lib->worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column),
                                                         text.toUtf8().constData(), m_formats->of(style));
    if (code != LXW_NO_ERROR) {
        fail(libraryReason(*m_lib, code));
        return;
    }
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
    if (m_failure.isEmpty() && closeWorkbook()) {
        QFile written(m_temporary.fileName());
        QSaveFile target(m_targetPath);
        if (!written.open(QIODevice::ReadOnly)) {
            fail(written.errorString());
        } else if (!target.open(QIODevice::WriteOnly)) {
            fail(target.errorString());
        } else {
            const QByteArray bytes = written.readAll();
            if (written.error() != QFileDevice::NoError) {
                *error = writeErrorMessage(m_targetPath, written.errorString());
                target.cancelWriting();
                return false;
            }
            return writeAllToSaveFile(target, bytes, error) && commitSaveFile(target, error);
        }
    }
    *error = writeErrorMessage(m_targetPath, m_failure);
    return false;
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
    for (int column = 0; column < m_widths.size(); ++column) {
        const int width = std::clamp(m_widths.at(column) + kWidthMargin, kMinWidth, kMaxWidth);
        m_lib->worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr);
    }
    m_widths.clear();
    m_sheet = nullptr;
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
