#pragma once

#include "core/xlsx/workbookstyles.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

// Everything of a workbook but the cells of its sheets: the package's
// content types and relationships, the workbook part with the sheets'
// names, the styles, the theme, the document properties, and each sheet's
// column widths, frozen rows and protection. The parts are the SpreadsheetML
// a new Excel workbook carries, the same bytes for the same sheets.
class WorkbookFrame
{
public:
    // One sheet without its cells.
    struct Sheet
    {
        QString name;        // acceptable to Excel and unique (SheetNames)
        QVector<int> widths; // of the columns from A on, in characters
        int frozenRows = 0;  // the first rows kept in view when scrolling
        bool isProtected = false;
    };

    // A part of the package: its name in the zip and its content.
    struct Part
    {
        QString name;
        QByteArray bytes;
    };

    void addSheet(const Sheet &sheet) { m_sheets.append(sheet); }
    int sheetCount() const { return int(m_sheets.size()); }
    // The formats the cells refer to; styles().part() is the styles part.
    WorkbookStyles &styles() { return m_styles; }

    // The parts that come before the sheets in the package, in order.
    QVector<Part> leadingParts() const;
    // "xl/worksheets/sheetN.xml" of the sheet at index (from 0).
    static QString sheetPartName(int index);
    // A sheet part is head, then its <row> elements, then tail; a sheet
    // without cells is head + tail with hasCells false. dimension is the
    // range the cells take ("A1:F20", "A1" for none).
    QByteArray sheetHead(int index, const QByteArray &dimension, bool hasCells) const;
    QByteArray sheetTail(int index, bool hasCells) const;
    // The parts that come after the sheets, in order; created is the time
    // the document properties give as the workbook's creation.
    QVector<Part> trailingParts(const QDateTime &created) const;

private:
    QByteArray contentTypes() const;
    QByteArray workbookRelationships() const;
    QByteArray workbook() const;
    QByteArray applicationProperties() const;

    QVector<Sheet> m_sheets;
    WorkbookStyles m_styles;
};
