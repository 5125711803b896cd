#pragma once

#include <QString>
#include <QVector>

// One cell of a worksheet as a spreadsheet shows it: its text, whatever
// type the file stored it as (a number typed into a text column reads as
// its digits, a formula as its last computed value).
struct WorkbookCell
{
    int column = 0; // from 0: A is 0
    QString text;
    bool isError = false; // a formula error such as "#N/A"; text holds it
    // A formula the file keeps no result of (a script wrote it and no
    // spreadsheet has computed it yet): text is empty, but not because the
    // cell is.
    bool isUncalculated = false;
};

// A row with at least one cell; rows the file leaves out are not listed.
struct WorkbookRow
{
    int number = 0; // from 1, as the spreadsheet numbers it
    bool hidden = false;
    QVector<WorkbookCell> cells; // by column, left to right

    // The cell of a column, or nullptr when the row has none there.
    const WorkbookCell *cell(int column) const;
    // The text of a column; empty when the row has no cell there.
    QString text(int column) const;
};

struct Worksheet
{
    QString name;
    QVector<WorkbookRow> rows; // top to bottom
};

// The worksheets of a workbook in the order of its tabs.
struct Workbook
{
    QVector<Worksheet> sheets;
};

// "A1"-style address of a cell: column from 0, row from 1.
QString cellAddress(int column, int row);
