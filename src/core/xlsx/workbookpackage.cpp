#include "workbookpackage.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QDateTime>

#include <zlib.h>

namespace WorkbookPackage {

namespace {

const QByteArray kEmptyDimension = QByteArrayLiteral("<dimension ref=\"A1\"/>");
const QByteArray kEmptySheetData = QByteArrayLiteral("<sheetData/>");
const QString kSheetPrefix = QStringLiteral("xl/worksheets/sheet");
const QString kSheetSuffix = QStringLiteral(".xml");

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

// The sheet part with its cells put in: the markup before the rows and
// after them deflated here, the rows' piece as it is, the three joined.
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
    DeflatedPiece whole;
    DeflatedPiece end;
    if (!deflater.deflate(head.constData(), head.size(), /*last=*/false, &whole)
        || !deflater.deflate(tail.constData(), tail.size(), /*last=*/true, &end))
        return QStringLiteral("недостаточно памяти");
    const QByteArray start = whole.bytes;
    DeflatedPiece::join(&whole, cells.rows);
    DeflatedPiece::join(&whole, end);
    QuaZipNewInfo info = partInfo(name);
    info.uncompressedSize = ulong(whole.size);
    QuaZipFile out(&zip);
    if (!out.open(QIODevice::WriteOnly, info, nullptr, whole.crc, Z_DEFLATED, kCompressionLevel, /*raw=*/true))
        return QStringLiteral("ошибка упаковки");
    const bool written = writeAll(out, start) && writeAll(out, cells.rows.bytes) && writeAll(out, end.bytes);
    out.close();
    return written && out.getZipError() == ZIP_OK ? QString() : QStringLiteral("ошибка упаковки");
}

QString writePart(QuaZip &zip, const QString &name, const QByteArray &bytes)
{
    QuaZipFile out(&zip);
    if (!out.open(QIODevice::WriteOnly, partInfo(name), nullptr, 0, Z_DEFLATED, kCompressionLevel))
        return QStringLiteral("ошибка упаковки");
    const bool written = writeAll(out, bytes);
    out.close();
    return written && out.getZipError() == ZIP_OK ? QString() : QStringLiteral("ошибка упаковки");
}

} // namespace

QString pack(const QString &skeletonPath, QIODevice *target, const QVector<SheetCells> &sheets)
{
    QuaZip skeleton(skeletonPath);
    if (!skeleton.open(QuaZip::mdUnzip))
        return QStringLiteral("libxlsxwriter: книга не читается (%1)").arg(skeleton.getZipError());
    QuaZip zip(target);
    // The target must not be closed by the zip: its owner commits it.
    zip.setAutoClose(false);
    // Sizes go into the local headers, the most widely readable form.
    zip.setDataDescriptorWritingEnabled(false);
    if (!zip.open(QuaZip::mdCreate))
        return QStringLiteral("ошибка упаковки");
    PieceDeflater deflater(kCompressionLevel);
    for (bool more = skeleton.goToFirstFile(); more; more = skeleton.goToNextFile()) {
        const QString name = skeleton.getCurrentFileName();
        QuaZipFile in(&skeleton);
        const bool opened = in.open(QIODevice::ReadOnly);
        const QByteArray bytes = opened ? in.readAll() : QByteArray();
        in.close();
        if (!opened || in.getZipError() != UNZ_OK)
            return QStringLiteral("libxlsxwriter: часть %1 не читается").arg(name);
        const int index = sheetIndex(name);
        const bool hasCells = index >= 0 && index < sheets.size() && !sheets.at(index).isEmpty;
        const QString failure =
                hasCells ? writeSheet(zip, deflater, name, bytes, sheets.at(index)) : writePart(zip, name, bytes);
        if (!failure.isEmpty())
            return failure;
    }
    if (skeleton.getZipError() != UNZ_OK)
        return QStringLiteral("libxlsxwriter: книга не читается (%1)").arg(skeleton.getZipError());
    zip.close();
    return zip.getZipError() == ZIP_OK ? QString() : QStringLiteral("ошибка упаковки");
}

} // namespace WorkbookPackage
