#include "core/xlsx/workbookreader.h"

#include "core/text/inputfile.h"
#include "core/xlsx/plainxml.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

#include <QBuffer>
#include <QDir>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace WorkbookReader {

namespace {

const char kOfficeDocumentType[] = "/officeDocument";
const char kSharedStringsType[] = "/sharedStrings";

// A failure while reading one part: the message without the file's name.
struct PartError
{
    QString message;
};

// The zip container, read from memory, every part inflated under the size
// limits, of its own and of all parts together, and at most once: sheets
// that share a part would inflate it again for each of them.
class Package
{
public:
    Package(const QByteArray &bytes, const Limits &limits)
        : m_bytes(bytes),
          m_limits(limits)
    {
        m_buffer.setData(m_bytes);
        m_zip = std::make_unique<QuaZip>(&m_buffer);
    }

    bool open() { return m_zip->open(QuaZip::mdUnzip); }

    bool has(const QString &part) { return m_zip->setCurrentFile(part, QuaZip::csInsensitive); }

    // The inflated part; stops as soon as it grows past the limit, whatever
    // size the directory claims.
    bool read(const QString &part, QByteArray *content, QString *error)
    {
        if (!has(part)) {
            *error = QStringLiteral("нет части %1").arg(part);
            return false;
        }
        const QString name = m_zip->getCurrentFileName();
        if (m_read.contains(name)) {
            *error = QStringLiteral("часть %1 указана дважды").arg(part);
            return false;
        }
        m_read.insert(name);
        QuaZipFileInfo64 info;
        qint64 claimed = 0;
        if (m_zip->getCurrentFileInfo(&info)) {
            if (info.uncompressedSize > quint64(m_limits.maxPartBytes))
                return tooLarge(part, error);
            if (m_total + info.uncompressedSize > quint64(m_limits.maxTotalBytes))
                return workbookTooLarge(error);
            claimed = qint64(info.uncompressedSize);
        }
        QuaZipFile file(m_zip.get());
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("часть %1 не распаковывается").arg(part);
            return false;
        }
        QByteArray result;
        const qint64 chunk = 65536;
        // Within the limits checked above; a wrong claim costs a reallocation.
        result.reserve(claimed + chunk);
        for (;;) {
            const qint64 size = result.size();
            result.resize(size + chunk);
            const qint64 got = file.read(result.data() + size, chunk);
            result.resize(size + std::max<qint64>(got, 0));
            if (got < 0) {
                *error = QStringLiteral("часть %1 повреждена").arg(part);
                return false;
            }
            if (got == 0)
                break;
            if (result.size() > m_limits.maxPartBytes)
                return tooLarge(part, error);
            if (m_total + got > m_limits.maxTotalBytes)
                return workbookTooLarge(error);
            m_total += got;
        }
        file.close();
        if (file.getZipError() != 0) {
            *error = QStringLiteral("часть %1 повреждена").arg(part);
            return false;
        }
        *content = std::move(result);
        return true;
    }

private:
    bool tooLarge(const QString &part, QString *error) const
    {
        *error = QStringLiteral("часть %1 в распакованном виде больше %2 МБ")
                         .arg(part)
                         .arg(m_limits.maxPartBytes / (1024 * 1024));
        return false;
    }

    bool workbookTooLarge(QString *error) const
    {
        *error = QStringLiteral("книга в распакованном виде больше %1 МБ").arg(m_limits.maxTotalBytes / (1024 * 1024));
        return false;
    }

    QByteArray m_bytes;
    const Limits &m_limits;
    QSet<QString> m_read; // the parts inflated so far, as the archive names them
    qint64 m_total = 0;   // their inflated bytes
    QBuffer m_buffer;
    std::unique_ptr<QuaZip> m_zip;
};

// The XML of one part, refused as soon as its elements nest deeper than
// the limit (the parser keeps every open element, so a part of nothing but
// start tags would use up the memory) or it declares a DTD. The reading
// loops below call these members, never the base class's ones, which do not
// count. The part is read through a device, which the parser decodes a
// piece at a time; given the bytes, it would decode them all at once, twice
// their size again.
class PartXml : public QXmlStreamReader
{
public:
    PartXml(const QByteArray &bytes, const Limits &limits)
        : m_maxDepth(limits.maxDepth)
    {
        m_buffer.setData(bytes);
        m_buffer.open(QIODevice::ReadOnly);
        setDevice(&m_buffer);
    }

    TokenType readNext()
    {
        const TokenType token = QXmlStreamReader::readNext();
        if (token == StartElement && ++m_depth > m_maxDepth)
            raiseError(QStringLiteral("элементы вложены глубже %1 уровней").arg(m_maxDepth));
        else if (token == EndElement)
            --m_depth;
        else if (token == DTD)
            raiseError(QStringLiteral("книга с объявлением DTD не принимается"));
        return tokenType();
    }

    // The text of the current element; an element inside it is an error.
    QString readElementText()
    {
        const QString text = QXmlStreamReader::readElementText();
        if (isEndElement())
            --m_depth;
        return text;
    }

    void skipCurrentElement()
    {
        for (int open = 1; open > 0 && !atEnd();) {
            readNext();
            if (isStartElement())
                ++open;
            else if (isEndElement())
                --open;
        }
    }

private:
    QBuffer m_buffer;
    int m_maxDepth;
    int m_depth = 0;
};

// Texts may hold characters XML cannot carry written as "_xHHHH_".
QString decodeEscapes(const QString &text)
{
    // Most texts have no underscore, and are short: a plain loop finds that quickest.
    bool underscore = false;
    for (const QChar c : text)
        underscore = underscore || c == u'_';
    if (!underscore || !text.contains(QLatin1String("_x")))
        return text;
    QString result;
    result.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'_' && i + 6 < text.size() && text.at(i + 1) == u'x' && text.at(i + 6) == u'_') {
            bool ok = false;
            const ushort code = text.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                result.append(QChar(code));
                i += 6;
                continue;
            }
        }
        result.append(text.at(i));
    }
    return result;
}

QString attribute(const QXmlStreamReader &xml, const char *name)
{
    return xml.attributes().value(QLatin1String(name)).toString();
}

QLatin1String attribute(PlainXml &xml, const char *name)
{
    return xml.attribute(QLatin1String(name));
}

// The text of an attribute to parse, without a copy.
QStringView viewOf(const QString &text)
{
    return text;
}

QLatin1String viewOf(QLatin1String text)
{
    return text;
}

// The number an attribute's digits spell. Plain digits, as files have
// them, are read here; anything else as QString::toInt() reads it, which
// takes a detour through a copy.
template <class View>
int numberOf(View text, bool *ok = nullptr)
{
    const int kMaxDigits = 9; // no int overflows
    if (text.isEmpty() || text.size() > kMaxDigits)
        return text.toInt(ok);
    int number = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < '0' || c > '9')
            return text.toInt(ok);
        number = number * 10 + (c - '0');
    }
    if (ok)
        *ok = true;
    return number;
}

// The relationship id of an element, whatever prefix the file gives its
// namespace (transitional and strict files use different ones).
QString relationshipId(const QXmlStreamReader &xml)
{
    for (const QXmlStreamAttribute &attribute : xml.attributes()) {
        if (attribute.name() == QLatin1String("id") && !attribute.namespaceUri().isEmpty())
            return attribute.value().toString();
    }
    return QString();
}

bool failed(const QXmlStreamReader &xml, const QString &part, QString *error)
{
    if (!xml.hasError())
        return false;
    *error = QStringLiteral("%1, строка %2: %3").arg(part, QString::number(xml.lineNumber()), xml.errorString());
    return true;
}

struct Relationship
{
    QString type;
    QString target; // the part name, resolved
};

// The folder of a part ("xl/workbook.xml" -> "xl/") and its relationships part.
QString folderOf(const QString &part)
{
    const int slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

QString relationshipsPartOf(const QString &part)
{
    return folderOf(part) + QStringLiteral("_rels/") + part.mid(part.lastIndexOf(u'/') + 1) + QStringLiteral(".rels");
}

QString resolveTarget(const QString &sourceFolder, const QString &target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    return QDir::cleanPath(sourceFolder + target);
}

bool readRelationships(Package &package, const QString &part, const Limits &limits,
                       QHash<QString, Relationship> *relationships, QString *error)
{
    const QString relsPart = relationshipsPartOf(part);
    if (!package.has(relsPart))
        return true;
    QByteArray bytes;
    if (!package.read(relsPart, &bytes, error))
        return false;
    PartXml xml(bytes, limits);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
            const QString target = attribute(xml, "Target");
            (*relationships)[attribute(xml, "Id")] = { attribute(xml, "Type"),
                                                       attribute(xml, "TargetMode") == QLatin1String("External")
                                                               ? QString()
                                                               : resolveTarget(folderOf(part), target) };
        }
    }
    return !failed(xml, relsPart, error);
}

QString targetOfType(const QHash<QString, Relationship> &relationships, const char *typeEnd)
{
    for (const Relationship &relationship : relationships) {
        if (relationship.type.endsWith(QLatin1String(typeEnd)))
            return relationship.target;
    }
    return QString();
}

// The text of a string item (<si>, <is>): its <t>, or its rich-text runs
// joined; the phonetic hints of East Asian texts are no part of it.
template <class Xml>
QString readStringItem(Xml &xml, QLatin1String element)
{
    QString text;
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0)
                text += xml.readElementText();
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == element)
                break;
        }
    }
    return decodeEscapes(text);
}

template <class Xml>
bool readStringItems(Xml &xml, const QString &part, const Limits &limits, QStringList *strings, QString *error)
{
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
            if (strings->size() >= limits.maxSharedStrings) {
                *error = QStringLiteral("%1: больше %2 строк").arg(part).arg(limits.maxSharedStrings);
                return false;
            }
            strings->append(readStringItem(xml, QLatin1String("si")));
        }
    }
    return true;
}

bool readSharedStrings(Package &package, const QString &part, const Limits &limits, QStringList *strings,
                       QString *error)
{
    QByteArray bytes;
    if (!package.read(part, &bytes, error))
        return false;
    {
        PlainXml xml(bytes, limits.maxDepth);
        QStringList read;
        QString ignored; // the parser's reading below gives the message
        if (readStringItems(xml, part, limits, &read, &ignored) && !xml.unsure()) {
            *strings = read;
            return true;
        }
    }
    PartXml xml(bytes, limits);
    return readStringItems(xml, part, limits, strings, error) && !failed(xml, part, error);
}

// "C17" -> column 2, row 17; false when the reference is no cell address.
template <class View>
bool parseReference(View reference, int *column, int *row)
{
    int i = 0;
    int letters = 0;
    for (; i < reference.size() && reference.at(i).unicode() >= 'A' && reference.at(i).unicode() <= 'Z'; ++i) {
        letters = letters * 26 + (reference.at(i).unicode() - 'A' + 1);
        if (letters > 16384)
            return false;
    }
    bool ok = false;
    const int number = numberOf(reference.mid(i), &ok);
    if (i == 0 || !ok || number < 1)
        return false;
    *column = letters - 1;
    *row = number;
    return true;
}

// A number cell as a spreadsheet shows it in a general format: integers
// without a decimal point, the rest with up to 15 significant digits.
QString numberText(const QString &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return value;
    if (number == std::floor(number) && std::fabs(number) < 1e15)
        return QString::number(qint64(number));
    return QString::number(number, 'g', 15);
}

class SheetReader
{
public:
    SheetReader(const QString &part, const QStringList &strings, const Limits &limits, int *workbookCells)
        : m_part(part),
          m_strings(strings),
          m_limits(limits),
          m_workbookCells(workbookCells)
    {
    }

    // Reads the part's rows into sheet with the plain reader when it can,
    // else with the parser, which names what is wrong.
    bool read(const QByteArray &bytes, Worksheet *sheet, QString *error)
    {
        {
            const int cells = *m_workbookCells;
            PlainXml xml(bytes, m_limits.maxDepth);
            Worksheet read;
            if (readRows(xml, &read) && !xml.unsure()) {
                sheet->rows = std::move(read.rows);
                return true;
            }
            *m_workbookCells = cells;
            m_lastRow = 0;
            m_cells = 0;
            m_error.clear();
        }
        PartXml xml(bytes, m_limits);
        if (!readRows(xml, sheet)) {
            *error = QStringLiteral("%1, строка %2: %3").arg(m_part, QString::number(xml.lineNumber()), m_error);
            return false;
        }
        return !failed(xml, m_part, error);
    }

private:
    template <class Xml>
    bool readRows(Xml &xml, Worksheet *sheet)
    {
        while (!xml.atEnd() && m_error.isEmpty()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("row"))
                readRow(xml, sheet);
        }
        return m_error.isEmpty();
    }

    template <class Xml>
    void readRow(Xml &xml, Worksheet *sheet)
    {
        WorkbookRow row;
        const auto number = attribute(xml, "r");
        row.number = number.isEmpty() ? m_lastRow + 1 : numberOf(viewOf(number));
        const auto hidden = attribute(xml, "hidden");
        row.hidden = hidden == QLatin1String("1") || hidden == QLatin1String("true");
        if (row.number <= m_lastRow || row.number > m_limits.maxRows) {
            m_error = row.number > m_limits.maxRows ? QStringLiteral("строк больше %1").arg(m_limits.maxRows)
                                                    : QStringLiteral("неверный номер строки \"%1\"").arg(number);
            return;
        }
        m_lastRow = row.number;
        // Rows of a table are alike: room for as many cells as the last one had.
        row.cells.reserve(m_lastCells);
        int lastColumn = -1;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
                WorkbookCell cell;
                if (!readCell(xml, row.number, lastColumn, &cell))
                    return;
                lastColumn = cell.column;
                if (cell.text.isEmpty() && !cell.isUncalculated)
                    continue;
                if (++m_cells > m_limits.maxSheetCells || ++*m_workbookCells > m_limits.maxCells) {
                    m_error = m_cells > m_limits.maxSheetCells
                            ? QStringLiteral("ячеек на листе больше %1").arg(m_limits.maxSheetCells)
                            : QStringLiteral("ячеек в книге больше %1").arg(m_limits.maxCells);
                    return;
                }
                row.cells.append(std::move(cell));
            } else if (xml.isEndElement() && xml.name() == QLatin1String("row")) {
                break;
            }
        }
        m_lastCells = row.cells.size();
        if (!row.cells.isEmpty())
            sheet->rows.append(std::move(row));
    }

    template <class Xml>
    bool readCell(Xml &xml, int rowNumber, int lastColumn, WorkbookCell *cell)
    {
        const auto reference = attribute(xml, "r");
        const auto type = attribute(xml, "t");
        int row = rowNumber;
        if (reference.isEmpty()) {
            cell->column = lastColumn + 1;
        } else if (!parseReference(viewOf(reference), &cell->column, &row) || row != rowNumber
                   || cell->column <= lastColumn) {
            m_error = QStringLiteral("неверный адрес ячейки \"%1\"").arg(reference);
            return false;
        }
        QString value;
        bool hasValue = false;
        bool hasFormula = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("v")) {
                value = xml.readElementText();
                hasValue = true;
            } else if (xml.isStartElement() && xml.name() == QLatin1String("is")) {
                cell->text = readStringItem(xml, QLatin1String("is"));
            } else if (xml.isStartElement()) {
                // the formula itself: its cached value is in <v>
                hasFormula = hasFormula || xml.name() == QLatin1String("f");
                xml.skipCurrentElement();
            } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
                break;
            }
        }
        // A script writes a formula with no <v> or an empty one; only a
        // formula of text type can have computed the empty text.
        if (hasFormula && (!hasValue || (value.isEmpty() && type != QLatin1String("str")))) {
            cell->isUncalculated = true;
            return true;
        }
        if (!hasValue)
            return true;
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int index = value.toInt(&ok);
            if (!ok || index < 0 || index >= m_strings.size()) {
                m_error = QStringLiteral("ячейка %1: нет общей строки %2")
                                  .arg(cellAddress(cell->column, rowNumber), value);
                return false;
            }
            cell->text = m_strings.at(index);
        } else if (type == QLatin1String("str") || type == QLatin1String("inlineStr") || type == QLatin1String("d")) {
            cell->text = decodeEscapes(value);
        } else if (type == QLatin1String("b")) {
            cell->text = value == QLatin1String("1") ? QStringLiteral("ИСТИНА") : QStringLiteral("ЛОЖЬ");
        } else if (type == QLatin1String("e")) {
            cell->text = value;
            cell->isError = true;
        } else {
            cell->text = numberText(value);
        }
        return true;
    }

    QString m_part;
    const QStringList &m_strings;
    const Limits &m_limits;
    int m_lastRow = 0;
    qsizetype m_lastCells = 0; // kept of the row before
    int m_cells = 0;           // kept so far
    int *m_workbookCells;      // the same over the sheets before and this one
    QString m_error;
};

struct SheetEntry
{
    QString name;
    QString relationship;
};

bool readSheetList(Package &package, const QString &part, const Limits &limits, QVector<SheetEntry> *sheets,
                   QString *error)
{
    QByteArray bytes;
    if (!package.read(part, &bytes, error))
        return false;
    PartXml xml(bytes, limits);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("sheet"))
            sheets->append({ attribute(xml, "name"), relationshipId(xml) });
    }
    return !failed(xml, part, error);
}

bool readPackage(Package &package, const Limits &limits, const SheetHandler &handle, QString *error)
{
    QHash<QString, Relationship> rootRelationships;
    if (!readRelationships(package, QStringLiteral(""), limits, &rootRelationships, error))
        return false;
    QString workbookPart = targetOfType(rootRelationships, kOfficeDocumentType);
    if (workbookPart.isEmpty())
        workbookPart = QStringLiteral("xl/workbook.xml");
    QVector<SheetEntry> entries;
    QHash<QString, Relationship> relationships;
    if (!readSheetList(package, workbookPart, limits, &entries, error)
        || !readRelationships(package, workbookPart, limits, &relationships, error))
        return false;
    QStringList strings;
    const QString stringsPart = targetOfType(relationships, kSharedStringsType);
    if (!stringsPart.isEmpty() && package.has(stringsPart)
        && !readSharedStrings(package, stringsPart, limits, &strings, error))
        return false;
    int cells = 0;
    for (const SheetEntry &entry : entries) {
        const QString part = relationships.value(entry.relationship).target;
        if (part.isEmpty()) {
            *error = QStringLiteral("%1: у листа \"%2\" нет части").arg(workbookPart, entry.name);
            return false;
        }
        QByteArray bytes;
        Worksheet sheet;
        sheet.name = entry.name;
        if (!package.read(part, &bytes, error)
            || !SheetReader(part, strings, limits, &cells).read(bytes, &sheet, error))
            return false;
        bytes.clear();
        handle(std::move(sheet));
    }
    return true;
}

// Collects the sheets, handing them over only when all were read.
class Collector
{
public:
    SheetHandler handler()
    {
        return [this](Worksheet &&sheet) { m_workbook.sheets.append(std::move(sheet)); };
    }

    bool take(bool done, Workbook *workbook)
    {
        if (done)
            *workbook = std::move(m_workbook);
        return done;
    }

private:
    Workbook m_workbook;
};

} // namespace

bool readBytes(const QByteArray &bytes, const QString &fileName, const SheetHandler &handle, QString *error,
               const Limits &limits)
{
    Package package(bytes, limits);
    QString problem;
    if (!package.open())
        problem = QStringLiteral("не книга Excel (.xlsx): не архив zip");
    else if (readPackage(package, limits, handle, &problem))
        return true;
    *error = QStringLiteral("%1: %2").arg(fileName, problem);
    return false;
}

bool read(const QString &path, const SheetHandler &handle, QString *error, const Limits &limits)
{
    QByteArray bytes;
    return InputFile::read(path, &bytes, error) && readBytes(bytes, path, handle, error, limits);
}

bool readBytes(const QByteArray &bytes, const QString &fileName, Workbook *workbook, QString *error,
               const Limits &limits)
{
    Collector collector;
    return collector.take(readBytes(bytes, fileName, collector.handler(), error, limits), workbook);
}

bool read(const QString &path, Workbook *workbook, QString *error, const Limits &limits)
{
    Collector collector;
    return collector.take(read(path, collector.handler(), error, limits), workbook);
}

} // namespace WorkbookReader
