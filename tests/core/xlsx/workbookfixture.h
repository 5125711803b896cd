/*
 * Builds .xlsx packages in memory for tests. workbook() turns sheet names and ready XML into
 * package parts, adds the relationships that lead from the package root to the workbook and on to
 * its sheets, and hands the lot to zip(), which returns the archive's bytes. inlineRow() makes
 * rows that can be joined into a sheet's XML. Only inlineRow() escapes its texts; sheet names,
 * sheet XML and shared strings go in as given, so callers must pass valid XML.
 */
#pragma once

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QBuffer>
#include <QByteArray>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// Small workbooks written part by part, so that each test shows the XML a
// spreadsheet program would have written.
namespace WorkbookFixture {

using Part = QPair<QString, QByteArray>;

inline QByteArray zip(const QVector<Part> &parts)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QuaZip archive(&buffer);
    archive.open(QuaZip::mdCreate);
    for (const Part &part : parts) {
        // QuaZip writes one entry at a time, so each file is closed before the next one opens.
        QuaZipFile file(&archive);
        file.open(QIODevice::WriteOnly, QuaZipNewInfo(part.first));
        file.write(part.second);
        file.close();
    }
    // Closing writes the zip's central directory into the buffer, so the bytes are complete only
    // after it.
    archive.close();
    return buffer.data();
}

// A workbook of sheets (name, the XML inside <sheetData>) and a shared
// string table (the <si> items; none when empty).
inline QByteArray workbook(const QVector<QPair<QString, QString>> &sheets, const QString &sharedStrings = QString())
{
    QString sheetList, relationships;
    QVector<Part> parts;
    for (int i = 0; i < sheets.size(); ++i) {
        const QString id = QString::number(i + 1);
        // The position gives every id of a sheet: the second gets sheetId 2, rId2 and
        // worksheets/sheet2.xml. The two-argument arg() fills both in one pass, so a "%2" in a
        // sheet name stays as it is.
        sheetList += QStringLiteral("<sheet name=\"%1\" sheetId=\"%2\" r:id=\"rId%2\"/>").arg(sheets.at(i).first, id);
        relationships += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"http://schemas.openxmlformats.org/"
                                        "officeDocument/2006/relationships/worksheet\" "
                                        "Target=\"worksheets/sheet%1.xml\"/>")
                                 .arg(id);
        parts.append({ QStringLiteral("xl/worksheets/sheet%1.xml").arg(id),
                       QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                                      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                      "<sheetData>%1</sheetData></worksheet>")
                               .arg(sheets.at(i).second)
                               .toUtf8() });
    }
    if (!sharedStrings.isEmpty()) {
        // This target starts at the package root, while the sheets' targets are relative to xl/,
        // so a reader has to resolve both forms. rIdS cannot clash with the numbered sheet ids.
        relationships += QStringLiteral("<Relationship Id=\"rIdS\" Type=\"http://schemas.openxmlformats.org/"
                                        "officeDocument/2006/relationships/sharedStrings\" "
                                        "Target=\"/xl/sharedStrings.xml\"/>");
        parts.append(
                { QStringLiteral("xl/sharedStrings.xml"),
                  QStringLiteral("<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">%1</sst>")
                          .arg(sharedStrings)
                          .toUtf8() });
    }
    const QString rels = QStringLiteral("<Relationships "
                                        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">%1"
                                        "</Relationships>");
    // Relationship ids count within their own .rels part, so this rId1 does not clash with the
    // first sheet's.
    parts.append({ QStringLiteral("_rels/.rels"),
                   rels.arg(QStringLiteral("<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                                           "officeDocument/2006/relationships/officeDocument\" "
                                           "Target=\"xl/workbook.xml\"/>"))
                           .toUtf8() });
    parts.append({ QStringLiteral("xl/_rels/workbook.xml.rels"), rels.arg(relationships).toUtf8() });
    parts.append({ QStringLiteral("xl/workbook.xml"),
                   QStringLiteral("<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                                  "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                                  "<sheets>%1</sheets></workbook>")
                           .arg(sheetList)
                           .toUtf8() });
    return zip(parts);
}

// One row of inline-string cells from column A.
inline QString inlineRow(int number, const QStringList &texts)
{
    QString row = QStringLiteral("<row r=\"%1\">").arg(number);
    for (int i = 0; i < texts.size(); ++i) {
        // The index still advances past an empty text, so later cells keep their columns: {"a",
        // "", "c"} in row 2 gives A2 and C2.
        if (texts.at(i).isEmpty())
            continue;
        // One letter names the column, which limits a row to 26 texts, A to Z. The text is filled
        // in last, so a "%1" within it is not taken for a placeholder.
        row += QStringLiteral("<c r=\"%1%2\" t=\"inlineStr\"><is><t xml:space=\"preserve\">%3</t></is></c>")
                       .arg(QChar(u'A' + i))
                       .arg(number)
                       .arg(texts.at(i).toHtmlEscaped());
    }
    return row + QStringLiteral("</row>");
}

} // namespace WorkbookFixture
