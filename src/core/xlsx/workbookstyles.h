#pragma once

#include <QByteArray>
#include <QVector>

// The cell formats of a workbook and its styles part. A format is listed
// only once a cell uses it, in the order of first use, and a cell refers
// to it by that place: a workbook that never uses a format does not carry
// it.
class WorkbookStyles
{
public:
    enum class Style {
        Header,      // column headers: bold, grey, read-only
        Information, // shown for reference: grey, read-only
        Editable,    // white, text, open to changes on a protected sheet
    };

    // The index a cell of this style refers to (its place among the
    // workbook's formats, 0 being the default that no cell here uses).
    int index(Style style)
    {
        const int place = m_used.indexOf(style);
        if (place >= 0)
            return place + 1;
        m_used.append(style);
        return int(m_used.size());
    }

    // The part "xl/styles.xml": the fonts, fills and borders of the formats
    // used, each listed once, in the order of the formats.
    QByteArray part() const;

private:
    QVector<Style> m_used; // in the order of first use
};
