#pragma once

#include <QByteArray>
#include <QStringView>

#include <string>

// The cells of one worksheet as SpreadsheetML markup: the <row> elements
// of its <sheetData> and the range its <dimension> names. An inline string
// per cell ("01" stays text), "&", "<" and ">" as entities, control
// characters other than tab and line feed as "_xHHHH_", xml:space="preserve"
// around a text that starts or ends with white space, and an empty text as a
// styled blank cell: byte for byte the markup the workbooks of earlier
// versions had (tests/data/xlsx/cells.xml).
class SheetRows
{
public:
    // Row and column from 0; cells come row by row, top to bottom, and
    // left to right within a row. styleIndex is the cell's format
    // (WorkbookStyles::index). The text goes in as UTF-8, as
    // QString::toUtf8() gives it.
    void add(int row, int column, QStringView text, int styleIndex);
    // Closes the last row; nothing may be added afterwards.
    void finish();
    // Forgets the sheet to start another, keeping the markup's buffer.
    void clear();

    bool isEmpty() const { return m_lastRow < 0; }
    // The <row> elements, once finished. Whoever packs them may take the
    // buffer's contents.
    std::string &markup() { return m_markup; }
    // "A1:F20", or "A1" for a single cell or none, as the library has it.
    QByteArray dimension() const;

private:
    std::string m_markup;
    int m_lastRow = -1;
    bool m_rowOpen = false;
    int m_firstRow = 0;
    int m_firstColumn = 0;
    int m_lastColumn = 0;
};
