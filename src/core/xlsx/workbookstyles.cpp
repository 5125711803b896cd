/*
 * Builds the styles part as one XML string from the styles that cells have used. A pass over
 * m_used collects fills and cell formats, and the part is then put together around them. Formats
 * point at fonts, fills and borders by position, so counts, order and indices have to change
 * together. index() must have been called for every style in use before part() runs, or cells
 * would refer to a format that isn't listed.
 */
#include "core/xlsx/workbookstyles.h"

namespace {

// Excel's default font and the two fills every workbook starts with.
const char kDefaultFont[] =
        "<font><sz val=\"11\"/><color theme=\"1\"/><name val=\"Calibri\"/><family val=\"2\"/><scheme "
        "val=\"minor\"/></font>";
const char kBoldFont[] =
        "<font><b/><sz val=\"11\"/><color theme=\"1\"/><name val=\"Calibri\"/><family val=\"2\"/><scheme "
        "val=\"minor\"/></font>";
const char kDefaultFills[] =
        "<fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>";
const char kNoBorder[] = "<border><left/><right/><top/><bottom/><diagonal/></border>";
const char kBottomBorder[] =
        "<border><left/><right/><top/><bottom style=\"thin\"><color auto=\"1\"/></bottom><diagonal/></border>";
// The fills of the read-only cells, opaque RGB.
const char kHeaderGrey[] = "FFBFBFBF";
const char kInformationGrey[] = "FFE7E6E6";
// The first number a workbook may give a format of its own; "@" (text)
// gets it, so that what is typed in later stays text as well ("01").
constexpr int kTextFormat = 164;

// In a solid pattern the foreground colour is what fills the cell, so rgb goes there and not into
// bgColor.
QByteArray solidFill(const char *rgb)
{
    return QByteArrayLiteral("<fill><patternFill patternType=\"solid\"><fgColor rgb=\"") + rgb
            + "\"/><bgColor indexed=\"64\"/></patternFill></fill>";
}

} // namespace

QByteArray WorkbookStyles::part() const
{
    const bool hasHeader = m_used.contains(Style::Header);
    const bool hasEditable = m_used.contains(Style::Editable);
    QByteArray fills;
    QByteArray formats;
    // Places 0 and 1 belong to kDefaultFills, so the first grey gets 2. With Header used first and
    // Information second, they take fills 2 and 3 and the count ends at 4.
    int fillCount = 2;
    for (const Style style : m_used) {
        switch (style) {
        case Style::Header:
            fills += solidFill(kHeaderGrey);
            formats += "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"" + QByteArray::number(fillCount++)
                    + "\" borderId=\"1\" xfId=\"0\" applyFont=\"1\" applyFill=\"1\" applyBorder=\"1\"/>";
            break;
        case Style::Information:
            fills += solidFill(kInformationGrey);
            formats += "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"" + QByteArray::number(fillCount++)
                    + "\" borderId=\"0\" xfId=\"0\" applyFill=\"1\"/>";
            break;
        // Cells are locked by default on a protected sheet, so this format has to unlock itself;
        // the two grey ones leave that default in place. It uses fill 0 and so doesn't raise
        // fillCount.
        case Style::Editable:
            formats += "<xf numFmtId=\"" + QByteArray::number(kTextFormat)
                    + "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\" "
                      "applyProtection=\"1\"><protection locked=\"0\"/></xf>";
            break;
        }
    }
    // The schema fixes the order of the sections: number formats, fonts, fills, borders, cell
    // style formats, cell formats, cell styles. New ones have to go in at their place.
    QByteArray part = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
                                        "main\">");
    if (hasEditable)
        part += "<numFmts count=\"1\"><numFmt numFmtId=\"" + QByteArray::number(kTextFormat)
                + "\" formatCode=\"@\"/></numFmts>";
    part += "<fonts count=\"" + QByteArray::number(hasHeader ? 2 : 1) + "\">" + kDefaultFont;
    if (hasHeader)
        part += kBoldFont;
    part += "</fonts><fills count=\"" + QByteArray::number(fillCount) + "\">" + kDefaultFills + fills;
    part += "</fills><borders count=\"" + QByteArray::number(hasHeader ? 2 : 1) + "\">" + kNoBorder;
    if (hasHeader)
        part += kBottomBorder;
    part += "</borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
            "borderId=\"0\"/></cellStyleXfs><cellXfs count=\"";
    // One more than the styles used, since the default format takes place 0. This agrees with
    // index(), which returns the place in m_used plus one.
    part += QByteArray::number(m_used.size() + 1)
            + "\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>" + formats;
    part += "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
            "<dxfs count=\"0\"/><tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium9\" "
            "defaultPivotStyle=\"PivotStyleLight16\"/></styleSheet>";
    return part;
}
