/*
 * Builds the parts of an .xlsx package around the sheets' rows, as XML joined from fixed strings
 * and the entries of m_sheets. leadingParts() gives the content types and relationships,
 * trailingParts() the workbook, theme, styles and properties. Each sheet part is sheetHead(), the
 * rows and sheetTail(), in that order. The parts refer to each other by part name and relationship
 * id, so a change to either must be made everywhere it is spelled out. Several parts list all
 * sheets, so m_sheets must be the same for every call.
 */
#include "core/xlsx/workbookframe.h"

#include "core/xlsx/workbooktheme.h"

namespace {

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char kRelationshipTypes[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
const char kSheetContentType[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
// Excel's column widths are in characters of the default font, stored as
// whole pixels (7 a character, 5 of padding) over the 7 pixels of a
// character, cut to 256ths: a whole number of characters plus 182/256.
const char kWidthFraction[] = ".7109375";

// Text for an attribute value or, quotes left as they are, for element content.
QByteArray escaped(const QString &text, bool inAttribute)
{
    // One pass over the bytes, so the "&" of an entity just written is not escaped again. Bytes of
    // multi-byte UTF-8 characters are all above 0x7F and never match a case. The reserve covers
    // the text without entities; the array grows if there are some.
    QByteArray out;
    const QByteArray utf8 = text.toUtf8();
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            // Attribute values are written between double quotes, so a quote inside would end them
            // early.
            out += inAttribute ? "&quot;" : "\"";
            break;
        default:
            out += c;
        }
    }
    return out;
}

QByteArray number(qsizetype n)
{
    // qsizetype is a different built-in type on different platforms; the cast settles which
    // overload is called.
    return QByteArray::number(qint64(n));
}

QByteArray packageRelationships()
{
    // The declaration is wrapped in a QByteArray because + cannot join two character arrays.
    // Targets here are relative to the package root and must match the names given in
    // trailingParts().
    return QByteArray(kDeclaration)
            + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
              "officeDocument\" Target=\"xl/workbook.xml\"/>"
              "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
              "core-properties\" Target=\"docProps/core.xml\"/>"
              "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
              "extended-properties\" Target=\"docProps/app.xml\"/></Relationships>";
}

QByteArray coreProperties(const QDateTime &created)
{
    // The "Z" in the format is a literal character, not a conversion, so the time has to be turned
    // into UTC first. 15:30 at UTC+3 is written as 12:30:00Z. Both created and modified get this
    // time.
    const QByteArray time = created.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")).toLatin1();
    return QByteArray(kDeclaration)
            + "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
              "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
              "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
              "<dc:creator></dc:creator><cp:lastModifiedBy></cp:lastModifiedBy>"
              "<dcterms:created xsi:type=\"dcterms:W3CDTF\">"
            + time + "</dcterms:created><dcterms:modified xsi:type=\"dcterms:W3CDTF\">" + time
            + "</dcterms:modified></cp:coreProperties>";
}

} // namespace

// The content types and the workbook's relationships name every sheet, so the list of sheets must
// be complete before this is called, even if no sheet has been written yet.
QVector<WorkbookFrame::Part> WorkbookFrame::leadingParts() const
{
    return { { QStringLiteral("[Content_Types].xml"), contentTypes() },
             { QStringLiteral("_rels/.rels"), packageRelationships() },
             { QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRelationships() } };
}

QString WorkbookFrame::sheetPartName(int index)
{
    // Index 0 is sheet1.xml. contentTypes() takes the name from here, but workbookRelationships()
    // spells the same path itself, relative to xl/, so the two must change together.
    return QStringLiteral("xl/worksheets/sheet%1.xml").arg(index + 1);
}

QByteArray WorkbookFrame::sheetHead(int index, const QByteArray &dimension, bool hasCells) const
{
    const Sheet &sheet = m_sheets.at(index);
    // The dimension goes in unescaped, so it must be a plain range such as "A1:F20". The
    // <sheetView> tag stays open at the end, for the attributes below.
    QByteArray head = QByteArray(kDeclaration)
            + "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
              "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><dimension ref=\""
            + dimension + "\"/><sheetViews><sheetView ";
    // The first sheet is the one shown on opening.
    if (index == 0)
        head += "tabSelected=\"1\" ";
    // The tag is still open: the branch with frozen rows closes it with ">" and adds children and
    // an end tag, the other ends it as an empty element.
    head += "workbookViewId=\"0\"";
    if (sheet.frozenRows > 0) {
        // With one frozen row, ySplit is 1 and the lower pane starts at A2, the first row that
        // scrolls.
        head += "><pane ySplit=\"" + number(sheet.frozenRows) + "\" topLeftCell=\"A" + number(sheet.frozenRows + 1)
                + "\" activePane=\"bottomLeft\" state=\"frozen\"/><selection pane=\"bottomLeft\"/></sheetView>";
    } else {
        head += "/>";
    }
    head += "</sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
    // The schema wants at least one <col> inside <cols>, so without widths the element is left out
    // altogether.
    if (!sheet.widths.isEmpty()) {
        head += "<cols>";
        for (int column = 0; column < sheet.widths.size(); ++column) {
            // Columns count from 1 in the file, and min equal to max makes each element cover a
            // single column. A width of 12 at index 0 gives min and max 1 and width 12.7109375.
            const QByteArray place = number(column + 1);
            head += "<col min=\"" + place + "\" max=\"" + place + "\" width=\"" + number(sheet.widths.at(column))
                    + kWidthFraction + "\" customWidth=\"1\"/>";
        }
        head += "</cols>";
    }
    // With cells the element is left open for the rows that follow, and sheetTail() closes it.
    // Both calls must therefore get the same hasCells, or the part is not well-formed.
    head += hasCells ? "<sheetData>" : "<sheetData/>";
    return head;
}

QByteArray WorkbookFrame::sheetTail(int index, bool hasCells) const
{
    // The schema fixes the order of a worksheet's children: protection comes after the sheet data
    // and before the page margins.
    QByteArray tail = hasCells ? QByteArrayLiteral("</sheetData>") : QByteArray();
    // Columns and rows may still be resized on a protected sheet.
    if (m_sheets.at(index).isProtected)
        tail += "<sheetProtection sheet=\"1\" objects=\"1\" scenarios=\"1\" formatColumns=\"0\" formatRows=\"0\"/>";
    tail += "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
            "footer=\"0.3\"/></worksheet>";
    return tail;
}

QVector<WorkbookFrame::Part> WorkbookFrame::trailingParts(const QDateTime &created) const
{
    // Part names must agree with the overrides in contentTypes() and with the targets in
    // packageRelationships() and workbookRelationships(). The styles are asked for here, not among
    // the leading parts.
    return { { QStringLiteral("xl/workbook.xml"), workbook() },
             { QStringLiteral("xl/theme/theme1.xml"), workbookTheme() },
             { QStringLiteral("xl/styles.xml"), m_styles.part() },
             { QStringLiteral("docProps/core.xml"), coreProperties(created) },
             { QStringLiteral("docProps/app.xml"), applicationProperties() } };
}

QByteArray WorkbookFrame::contentTypes() const
{
    QByteArray part = QByteArray(kDeclaration)
            + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              "<Override PartName=\"/docProps/app.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
              "<Override PartName=\"/docProps/core.xml\" "
              "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
              "<Override PartName=\"/xl/styles.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
              "<Override PartName=\"/xl/theme/theme1.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>"
              "<Override PartName=\"/xl/workbook.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
    // The default for "xml" is only the generic type, so each sheet needs an override of its own.
    // Part names start with "/" here, unlike the names of the parts themselves.
    for (int i = 0; i < m_sheets.size(); ++i)
        part += "<Override PartName=\"/" + sheetPartName(i).toLatin1() + "\" ContentType=\"" + kSheetContentType
                + "\"/>";
    part += "</Types>";
    return part;
}

QByteArray WorkbookFrame::workbookRelationships() const
{
    QByteArray part = QByteArray(kDeclaration)
            + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    // Ids are numbered in the order of the calls below. Two sheets get rId1 and rId2, the theme
    // rId3 and the styles rId4.
    int id = 0;
    auto relationship = [&](const char *type, const QByteArray &target) {
        part += "<Relationship Id=\"rId" + number(++id) + "\" Type=\"" + kRelationshipTypes + type + "\" Target=\""
                + target + "\"/>";
    };
    // The sheets must come first: workbook() does not look ids up but assumes that the sheet at
    // index i has rId(i + 1). Targets are relative to xl/, where the workbook part lies.
    for (int i = 0; i < m_sheets.size(); ++i)
        relationship("worksheet", "worksheets/sheet" + number(i + 1) + ".xml");
    relationship("theme", "theme/theme1.xml");
    relationship("styles", "styles.xml");
    part += "</Relationships>";
    return part;
}

QByteArray WorkbookFrame::workbook() const
{
    QByteArray part = QByteArray(kDeclaration)
            + "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
              "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
              "<fileVersion appName=\"xl\" lastEdited=\"4\" lowestEdited=\"4\" rupBuild=\"4505\"/>"
              "<workbookPr defaultThemeVersion=\"124226\"/><bookViews><workbookView xWindow=\"240\" yWindow=\"15\" "
              "windowWidth=\"16095\" windowHeight=\"9660\"/></bookViews><sheets>";
    // The order of the elements is the order of the tabs. One number serves as sheetId and, after
    // "rId", as the relationship that leads to the sheet's part.
    for (int i = 0; i < m_sheets.size(); ++i) {
        const QByteArray id = number(i + 1);
        part += "<sheet name=\"" + escaped(m_sheets.at(i).name, true) + "\" sheetId=\"" + id + "\" r:id=\"rId" + id
                + "\"/>";
    }
    // Formulas typed in later are computed when the workbook opens.
    part += "</sheets><calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/></workbook>";
    return part;
}

QByteArray WorkbookFrame::applicationProperties() const
{
    // Used twice, as the number of worksheets in the heading and as the size of the titles vector,
    // which must equal the number of <vt:lpstr> entries written below.
    const QByteArray count = number(m_sheets.size());
    QByteArray part = QByteArray(kDeclaration)
            + "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
              "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
              "<Application>Microsoft Excel</Application><DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop>"
              "<HeadingPairs><vt:vector size=\"2\" baseType=\"variant\"><vt:variant><vt:lpstr>Worksheets</vt:lpstr>"
              "</vt:variant><vt:variant><vt:i4>"
            + count + "</vt:i4></vt:variant></vt:vector></HeadingPairs><TitlesOfParts><vt:vector size=\"" + count
            + "\" baseType=\"lpstr\">";
    for (const Sheet &sheet : m_sheets)
        part += "<vt:lpstr>" + escaped(sheet.name, false) + "</vt:lpstr>";
    part += "</vt:vector></TitlesOfParts><Company></Company><LinksUpToDate>false</LinksUpToDate>"
            "<SharedDoc>false</SharedDoc><HyperlinksChanged>false</HyperlinksChanged><AppVersion>12.0000</AppVersion>"
            "</Properties>";
    return part;
}
