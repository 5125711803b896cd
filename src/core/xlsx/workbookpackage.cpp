#include "core/xlsx/workbookpackage.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QBuffer>
#include <QDateTime>

#include <initializer_list>

#include <zlib.h>

namespace WorkbookPackage {

namespace {

const QByteArray kEmptyDimension = QByteArrayLiteral("<dimension ref=\"A1\"/>");
const QByteArray kEmptySheetData = QByteArrayLiteral("<sheetData/>");
const QString kSheetPrefix = QStringLiteral("xl/worksheets/sheet");
const QString kSheetSuffix = QStringLiteral(".xml");
const QString kPackingFailure = QStringLiteral("ошибка упаковки");
const QString kOutOfMemory = QStringLiteral("недостаточно памяти");

// The sheet whose cells a part receives: "xl/worksheets/sheet3.xml" is
// the third; -1 for any other part.
int sheetIndex(const QString &partName)
{
    if (!partName.startsWith(kSheetPrefix) || !partName.endsWith(kSheetSuffix))
        return -1;
    bool ok = false;
    const int number = QStringView(partName)
                               .mid(kSheetPrefix.size(), partName.size() - kSheetPrefix.size() - kSheetSuffix.size())
                               .toInt(&ok);
    return ok ? number - 1 : -1;
}

// Where the cells go in the library's sheet without cells: its dimension
// is widened to them and its empty <sheetData/> receives their rows.
struct SheetPlaces
{
    qsizetype dimension = -1;
    qsizetype sheetData = -1;

    explicit SheetPlaces(const QByteArray &emptySheet)
        : dimension(emptySheet.indexOf(kEmptyDimension)),
          sheetData(dimension < 0 ? -1 : emptySheet.indexOf(kEmptySheetData, dimension))
    {
    }
    bool found() const { return sheetData >= 0; }
};

bool writeAll(QuaZipFile &part, const QByteArray &bytes)
{
    return part.write(bytes) == bytes.size();
}

QuaZipNewInfo partInfo(const QString &name)
{
    QuaZipNewInfo info(name);
    // The library dates every part 1 January 1980, as Excel does.
    info.dateTime = QDateTime(QDate(1980, 1, 1), QTime(0, 0));
    // Without permissions some unpackers make the parts unreadable.
    info.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    return info;
}

// Writes a part deflated ahead as pieces, joined in the order given.
QString writeRaw(QuaZip &zip, const QString &name, std::initializer_list<const DeflatedPiece *> pieces)
{
    DeflatedPiece whole;
    for (const DeflatedPiece *piece : pieces)
        DeflatedPiece::join(&whole, *piece);
    QuaZipNewInfo info = partInfo(name);
    info.uncompressedSize = ulong(whole.size);
    QuaZipFile out(&zip);
    if (!out.open(QIODevice::WriteOnly, info, nullptr, whole.crc, Z_DEFLATED, kCompressionLevel, /*raw=*/true))
        return kPackingFailure;
    bool written = true;
    for (const DeflatedPiece *piece : pieces)
        written = written && writeAll(out, piece->bytes);
    out.close();
    return written && out.getZipError() == ZIP_OK ? QString() : kPackingFailure;
}

// The sheet part with its cells put in: the markup before the rows and
// after them deflated here, between them the rows' piece as it is.
QString writeSheet(QuaZip &zip, PieceDeflater &deflater, const QString &name, const QByteArray &emptySheet,
                   const SheetCells &cells)
{
    const SheetPlaces places(emptySheet);
    if (!places.found())
        return QStringLiteral("libxlsxwriter: неожиданное содержимое %1").arg(name);
    const qsizetype afterDimension = places.dimension + kEmptyDimension.size();
    const QByteArray head = emptySheet.left(places.dimension) + "<dimension ref=\"" + cells.dimension + "\"/>"
            + emptySheet.mid(afterDimension, places.sheetData - afterDimension) + "<sheetData>";
    const QByteArray tail = "</sheetData>" + emptySheet.mid(places.sheetData + kEmptySheetData.size());
    DeflatedPiece start;
    DeflatedPiece end;
    if (!deflater.deflate(head.constData(), head.size(), /*last=*/false, &start)
        || !deflater.deflate(tail.constData(), tail.size(), /*last=*/true, &end))
        return kOutOfMemory;
    return writeRaw(zip, name, { &start, &cells.rows, &end });
}

// Any other part, deflated with the same stream: one set up for each of
// the many small parts would cost more than deflating them.
QString writePart(QuaZip &zip, PieceDeflater &deflater, const QString &name, const QByteArray &bytes)
{
    DeflatedPiece whole;
    if (!deflater.deflate(bytes.constData(), bytes.size(), /*last=*/true, &whole))
        return kOutOfMemory;
    return writeRaw(zip, name, { &whole });
}

} // namespace

QString pack(const QByteArray &skeleton, QByteArray *workbook, const QVector<SheetCells> &sheets)
{
    QBuffer skeletonFile;
    skeletonFile.setData(skeleton);
    QuaZip parts(&skeletonFile);
    if (!parts.open(QuaZip::mdUnzip))
        return QStringLiteral("libxlsxwriter: книга не читается (%1)").arg(parts.getZipError());
    workbook->clear();
    QBuffer workbookFile(workbook);
    QuaZip zip(&workbookFile);
    // Sizes go into the local headers, the most widely readable form.
    zip.setDataDescriptorWritingEnabled(false);
    if (!zip.open(QuaZip::mdCreate))
        return kPackingFailure;
    PieceDeflater deflater(kCompressionLevel);
    for (bool more = parts.goToFirstFile(); more; more = parts.goToNextFile()) {
        const QString name = parts.getCurrentFileName();
        QuaZipFile in(&parts);
        const bool opened = in.open(QIODevice::ReadOnly);
        const QByteArray bytes = opened ? in.readAll() : QByteArray();
        in.close();
        if (!opened || in.getZipError() != UNZ_OK)
            return QStringLiteral("libxlsxwriter: часть %1 не читается").arg(name);
        const int index = sheetIndex(name);
        const bool hasCells = index >= 0 && index < sheets.size() && !sheets.at(index).isEmpty;
        const QString failure = hasCells ? writeSheet(zip, deflater, name, bytes, sheets.at(index))
                                         : writePart(zip, deflater, name, bytes);
        if (!failure.isEmpty())
            return failure;
    }
    if (parts.getZipError() != UNZ_OK)
        return QStringLiteral("libxlsxwriter: книга не читается (%1)").arg(parts.getZipError());
    zip.close();
    return zip.getZipError() == ZIP_OK ? QString() : kPackingFailure;
}

} // namespace WorkbookPackage
