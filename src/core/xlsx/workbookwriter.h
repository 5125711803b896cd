#pragma once

#include <QString>
#include <QTemporaryFile>
#include <QVector>

#include "core/xlsx/sheetrows.h"
#include "core/xlsx/workbookpackage.h"

#include <memory>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;
struct XlsxWriterLibrary;
class RowsDeflater;

// An .xlsx workbook written with libxlsxwriter (XlsxWriterLibrary), replacing its target
// atomically: the library writes the workbook without its cells to a
// temporary file beside the target, and commit() packs it, the cells put
// into its sheets, onto the target the way every other output of the
// program is saved. The cells are written as the library would write them
// (SheetRows) and deflated sheet by sheet while the next ones are built
// (RowsDeflater). A writer destroyed before commit() leaves the target as
// it was.
//
// Every text is written as a string, never as a number or a formula, so
// that "01" or "=A1" come back as typed. Column widths follow the longest
// text written into each column.
class WorkbookWriter
{
public:
    enum class Style {
        Header,      // column headers: bold, grey, read-only
        Information, // shown for reference: grey, read-only
        Editable,    // white, open to changes on a protected sheet
    };

    // Nothing is created until the first sheet is added.
    explicit WorkbookWriter(const QString &targetPath);
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter &) = delete;
    WorkbookWriter &operator=(const WorkbookWriter &) = delete;

    // Starts a new sheet; later writes go to it. name must be acceptable to
    // Excel and unique in the workbook (SheetNames). Returns false with the
    // reason kept for commit() when the temporary file or the sheet cannot
    // be made.
    bool addSheet(const QString &name);
    // Row and column from 0, row by row from the top and left to right
    // within a row. An empty text with the Editable style still makes a
    // cell that can be typed into on a protected sheet.
    void write(int row, int column, const QString &text, Style style);
    // Keeps the first rows of the current sheet in view when scrolling.
    void freezeRows(int rows);
    // Protects the current sheet without a password: only Editable cells can
    // be changed; columns and rows may still be resized.
    void protectSheet();

    // Finishes the workbook and replaces the target with it. Returns false,
    // with *error naming the target and the reason, when anything failed on
    // the way; the target is then as it was.
    bool commit(QString *error);

private:
    struct Formats;

    void fail(const QString &reason);
    void finishSheet();
    bool closeWorkbook();
    bool deflated();
    bool packInto(QString *error);

    QString m_targetPath;
    QTemporaryFile m_temporary;
    const XlsxWriterLibrary *m_lib = nullptr;
    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    std::unique_ptr<Formats> m_formats;
    SheetRows m_rows; // of the current sheet
    std::unique_ptr<RowsDeflater> m_deflater;
    QVector<WorkbookPackage::SheetCells> m_cells; // of the finished sheets, in order
    QVector<int> m_widths;                        // of the current sheet, in characters
    QString m_failure;                            // the first reason things went wrong
};
