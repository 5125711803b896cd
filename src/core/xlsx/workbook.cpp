/*
 * Looks up cells in a row by column number, since columns without a cell are not listed, and
 * spells cell addresses.
 */
#include "core/xlsx/workbook.h"

const WorkbookCell *WorkbookRow::cell(int column) const
{
    for (const WorkbookCell &cell : cells) {
        if (cell.column == column)
            return &cell;
    }
    return nullptr;
}

QString WorkbookRow::text(int column) const
{
    const WorkbookCell *found = cell(column);
    return found ? found->text : QString();
}

QString cellAddress(int column, int row)
{
    QString letters;
    // Column 27 yields "B", then "A" in front: "AB".
    for (int rest = column + 1; rest > 0; rest = (rest - 1) / 26)
        letters.prepend(QChar(u'A' + (rest - 1) % 26));
    return letters + QString::number(row);
}
