#pragma once

#include <QString>
#include <QVector>

#include "core/xlsx/sheetrows.h"
#include "core/xlsx/workbookframe.h"
#include "core/xlsx/workbookpackage.h"

#include <memory>

class RowsDeflater;

// An .xlsx workbook, replacing its target atomically: the workbook is
// packed in memory at commit() and saved the way every other output of the
// program is. The cells are written as markup (SheetRows) and deflated
// sheet by sheet while the next ones are built (RowsDeflater); the rest of
// the workbook is its frame (WorkbookFrame). A writer destroyed before
// commit() leaves the target as it was.
//
// Every text is written as a string, never as a number or a formula, so
// that "01" or "=A1" come back as typed. Column widths follow the longest
// text written into each column.
class WorkbookWriter
{
public:
    using Style = WorkbookStyles::Style;

    // Nothing is written until commit().
    explicit WorkbookWriter(const QString &targetPath);
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter &) = delete;
    WorkbookWriter &operator=(const WorkbookWriter &) = delete;

    // Starts a new sheet; later writes go to it. name must be acceptable to
    // Excel and unique in the workbook (SheetNames). Returns false, with
    // the reason kept for commit(), when the name is refused.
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
    void fail(const QString &reason);
    void finishSheet();
    bool deflated();

    QString m_targetPath;
    WorkbookFrame m_frame;
    WorkbookFrame::Sheet m_sheet; // the current one
    bool m_hasSheet = false;
    SheetRows m_rows; // of the current sheet
    std::unique_ptr<RowsDeflater> m_deflater;
    QVector<WorkbookPackage::SheetCells> m_cells; // of the finished sheets, in order
    QString m_failure;                            // the first reason things went wrong
};
