#pragma once

#include "core/diff/change.h"
#include "core/doc/signaltable.h"

#include <QString>
#include <QStringList>
#include <QVector>

class ExportSteps;
class Project;
class TableSource;
struct Workbook;

// A cell of the workbook that the import leaves out, and why.
struct XlsxRefusal
{
    QString sheet;
    QString cell; // "C17"; for a sheet refused whole, the cell that decided it
    QString reason;
    bool wholeSheet = false;

    // "Лист "SHEET", C17: reason"
    QString text() const;
};

// One pin text that the import would change.
struct XlsxCellEdit
{
    int connector = -1;
    int pin = -1;
    SignalTable::PinField field = SignalTable::PinField::Signal;
    QString oldText;
    QString newText;
};

// What the import would change in one board's table.
struct XlsxBoardImport
{
    QString sheet;
    QString fileName;  // the table's file, as the project row names it
    QString boardName; // its board type
    QVector<XlsxCellEdit> edits;
    QVector<Change> changes; // the same, as the comparison of the two versions sees it
    // The signals the import sets that another bit pin of the project has
    // once it is done, in the project check's words ("плата ..., разъём ...,
    // контакт ...: сигнал "N" уже есть: ..."): taken, but worth a look.
    QStringList duplicates;
};

// What importing a workbook into a project would do: per board (in the
// order of the sheets) the changes, and every refused cell. A plain value:
// nothing changes until apply() is called with it.
struct XlsxImportPreview
{
    QString fileName;
    QVector<XlsxBoardImport> boards;
    QVector<XlsxRefusal> refusals;

    bool hasChanges() const { return !boards.isEmpty(); }
};

// Reading a workbook of the project's boards back into their tables.
//
// A board sheet holds "Плата" and the board type in A1:B1, "Файл" and the
// table's file name in C1:D1; the file name picks the project row (rack
// rows, then CAN rows), and a board type that differs from that row's
// refuses the sheet whole. The header row is the first of the first ten
// that holds both "Контакт" and "Сигнал"; columns are found by their header
// (any order, letter case and blanks around ignored, extra columns
// ignored), "Разъём" being required too. Each later row addresses a pin by
// connector name and pin label; a label typed as a number also matches a
// label of digits with leading zeros ("1" finds "01") when that is the only
// such pin. Empty rows are skipped, hidden rows read like the others; a
// pin that the workbook leaves out keeps its texts.
//
// Refused, each with sheet, cell and reason: a connector or pin the board
// does not have, a pin named twice, a fixed pin's signal changed or given
// a comment, a text the signal table file cannot hold ("@", line breaks,
// other control characters, characters outside code page 1251), a text
// longer than a spreadsheet cell holds, a formula error or a formula
// without a computed value; a row with a refused cell is left out whole. A sheet that names no project row (other
// than "Проект" and empty sheets), a board named by an earlier sheet, or a
// table that cannot be read refuses its sheet whole.
namespace XlsxImport {

// The preview of a workbook already read; fileName only labels it. The
// project's tables come from tables. steps (may be nullptr) makes one step
// per sheet; a cancel ends the preview there, incomplete.
XlsxImportPreview preview(const Workbook &workbook, const QString &fileName, const Project &project,
                          TableSource &tables, ExportSteps *steps = nullptr);

// Reads path first (one step); false with *error naming the file when it
// cannot be read as a workbook (then *preview is untouched).
bool preview(const QString &path, const Project &project, TableSource &tables, XlsxImportPreview *preview,
             QString *error, ExportSteps *steps = nullptr);

// Makes a board's edits through the table's setters, which tell the open
// document of each (its undo history). An edit whose cell no longer holds its old text
// (the table changed after the preview) is skipped. Returns the number of
// cells changed.
int apply(SignalTable *table, const XlsxBoardImport &board);

// The preview as text, in Russian: per board its changes and duplicated
// signals, then the refused cells; "Изменений нет." when there is nothing
// at all.
QStringList describe(const XlsxImportPreview &preview);

} // namespace XlsxImport
