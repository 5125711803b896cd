/*
 * Parses a finished .xlsx with plain XML readers. read() loads the shared strings and the styles
 * first, because cells refer to both only by index, then maps relationship ids to parts and reads
 * the sheets in the order workbook.xml lists them. The helpers in detail each handle one part and
 * treat an absent one as empty, so a workbook without styles or shared strings still reads. Only
 * an archive that does not open or a book without sheets sets the error.
 */
#pragma once

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QXmlStreamReader>

// Reads a written .xlsx back into a small structure, so that the tests can
// check what a spreadsheet program will find: the sheets in order, each
// cell's text and whether it is a string, grey and locked.
namespace WorkbookReadback {

struct Cell
{
    QString text;
    bool isString = false; // shared or inline string, not a number
    bool locked = true;    // Excel's default
    QString fill;          // the solid fill's ARGB, empty for none
};

struct Sheet
{
    QString name;
    QMap<QString, Cell> cells; // by reference, "A1"
    int frozenRows = 0;
    bool isProtected = false;
    QMap<int, double> widths; // by 0-based column

    // A cell that is not in the file comes back as a default one: no text, locked, no fill. Look
    // in cells itself to tell it from an empty cell that was written.
    Cell cell(const QString &ref) const { return cells.value(ref); }
};

struct Workbook
{
    QVector<Sheet> sheets;
    QString error;

    QStringList names() const
    {
        QStringList list;
        for (const Sheet &sheet : sheets)
            list << sheet.name;
        return list;
    }
};

namespace detail {

// One xf of cellXfs with its fill already looked up; locked stays true when the xf has no
// protection element.
struct Style
{
    bool locked = true;
    QString fill;
};

// Returns empty bytes for a part that is missing or does not open; the XML loops then end at once
// and yield nothing.
inline QByteArray part(QuaZip &zip, const QString &name)
{
    if (!zip.setCurrentFile(name))
        return {};
    QuaZipFile file(&zip);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The name is the qualified one, prefix included, as in "r:id". An absent attribute gives an empty
// string, which toInt() turns into 0.
inline QString attr(const QXmlStreamReader &xml, const char *name)
{
    return xml.attributes().value(QLatin1String(name)).toString();
}

// The text of the <si> or <is> element the reader stands on, runs joined.
inline QString stringItem(QXmlStreamReader &xml)
{
    // Remembering the start element's name lets one loop serve both <si> and <is>. Two runs "ab"
    // and "cd" give "abcd"; the atEnd() check stops the loop on a truncated part.
    const QString end = xml.name().toString();
    QString text;
    while (!(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == end) && !xml.atEnd()) {
        if (xml.isStartElement() && xml.name() == QLatin1String("t"))
            text += xml.readElementText();
    }
    return text;
}

// The position in the list is the index that cells of type "s" hold, so an empty <si> must still
// add its empty string.
inline QStringList sharedStrings(const QByteArray &bytes)
{
    QStringList strings;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
            strings << stringItem(xml);
    }
    return strings;
}

inline QVector<Style> styles(const QByteArray &bytes)
{
    QStringList fills;
    QVector<Style> xfs;
    QXmlStreamReader xml(bytes);
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // Checked before the start-element filter below, which would skip the end tag. Only the xf
        // elements inside cellXfs count, as cells index that list; those of cellStyleXfs would
        // shift the numbers.
        if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("fill")) {
            // Each fill takes a place even without a colour, so that fillId remains a valid index
            // into the list.
            fills << QString();
        } else if (xml.name() == QLatin1String("fgColor") && !fills.isEmpty()) {
            fills.last() = attr(xml, "rgb");
        } else if (xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = true;
        } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
            Style style;
            style.fill = fills.value(attr(xml, "fillId").toInt());
            xfs << style;
        } else if (inCellXfs && xml.name() == QLatin1String("protection") && !xfs.isEmpty()) {
            // The protection element is a child of the xf added last. Only the value "0" unlocks;
            // a missing attribute leaves the cell locked.
            xfs.last().locked = attr(xml, "locked") != QLatin1String("0");
        }
    }
    return xfs;
}

inline void readSheet(const QByteArray &bytes, const QStringList &strings, const QVector<Style> &styles, Sheet *sheet)
{
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // This only refers to the reader's text, so it must not be used once the reader has moved
        // on, as it does in the cell branch.
        const auto name = xml.name();
        if (name == QLatin1String("pane") && attr(xml, "state") == QLatin1String("frozen")) {
            sheet->frozenRows = attr(xml, "ySplit").toInt();
        } else if (name == QLatin1String("sheetProtection")) {
            sheet->isProtected = attr(xml, "sheet") == QLatin1String("1");
        } else if (name == QLatin1String("col")) {
            // min and max are 1-based and inclusive: min 2 and max 4 set the widths of columns 1,
            // 2 and 3.
            for (int c = attr(xml, "min").toInt(); c <= attr(xml, "max").toInt(); ++c)
                sheet->widths[c - 1] = attr(xml, "width").toDouble();
        } else if (name == QLatin1String("c")) {
            Cell cell;
            const QString ref = attr(xml, "r");
            const QString type = attr(xml, "t");
            // A cell without an "s" attribute gets style 0, and an index past the list gets the
            // default Style.
            const Style style = styles.value(attr(xml, "s").toInt());
            cell.locked = style.locked;
            cell.fill = style.fill;
            // Reads on to </c>, so other children such as a formula are passed over. A cell with
            // no value is still stored, with its fill and lock.
            while (!(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c"))
                   && !xml.atEnd()) {
                if (xml.isStartElement() && xml.name() == QLatin1String("v")) {
                    const QString value = xml.readElementText();
                    cell.isString = type == QLatin1String("s") || type == QLatin1String("str");
                    // For type "s" the value is an index into the shared strings; for any other
                    // type it is the text itself, with numbers left as the file spells them.
                    cell.text = type == QLatin1String("s") ? strings.value(value.toInt()) : value;
                } else if (xml.isStartElement() && xml.name() == QLatin1String("is")) {
                    cell.isString = true;
                    cell.text = stringItem(xml);
                }
            }
            sheet->cells.insert(ref, cell);
        }
    }
}

} // namespace detail

inline Workbook read(const QString &path)
{
    Workbook book;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) {
        book.error = QStringLiteral("not a zip: ") + path;
        return book;
    }
    const QStringList strings = detail::sharedStrings(detail::part(zip, QStringLiteral("xl/sharedStrings.xml")));
    const QVector<detail::Style> styles = detail::styles(detail::part(zip, QStringLiteral("xl/styles.xml")));
    QMap<QString, QString> targets; // relationship id -> part
    QXmlStreamReader rels(detail::part(zip, QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!rels.atEnd()) {
        // Targets are taken as relative to xl/, the folder of workbook.xml:
        // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
        if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == QLatin1String("Relationship"))
            targets[detail::attr(rels, "Id")] = QStringLiteral("xl/") + detail::attr(rels, "Target");
    }
    QXmlStreamReader xml(detail::part(zip, QStringLiteral("xl/workbook.xml")));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("sheet"))
            continue;
        Sheet sheet;
        sheet.name = detail::attr(xml, "name");
        const QString target = targets.value(detail::attr(xml, "r:id"));
        detail::readSheet(detail::part(zip, target), strings, styles, &sheet);
        book.sheets << sheet;
    }
    // Also catches an archive without xl/workbook.xml, which reads as empty bytes and so yields no
    // sheet.
    if (book.sheets.isEmpty())
        book.error = QStringLiteral("no sheets in ") + path;
    return book;
}

} // namespace WorkbookReadback
