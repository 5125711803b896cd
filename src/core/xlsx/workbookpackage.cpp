#include "core/xlsx/workbookpackage.h"

#include "core/xlsx/workbookframe.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QBuffer>
#include <QDateTime>

#include <initializer_list>

#include <zlib.h>

namespace WorkbookPackage {

namespace {

const QString kPackingFailure = QStringLiteral("ошибка упаковки");
const QString kOutOfMemory = QStringLiteral("недостаточно памяти");

bool writeAll(QuaZipFile &part, const QByteArray &bytes)
{
    return part.write(bytes) == bytes.size();
}

QuaZipNewInfo partInfo(const QString &name)
{
    QuaZipNewInfo info(name);
    // Every part is dated 1 January 1980, as Excel does.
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

// A sheet part with cells: the frame's markup before the rows and after
// them deflated here, between them the rows' piece as it is.
QString writeSheet(QuaZip &zip, PieceDeflater &deflater, const QString &name, const QByteArray &head,
                   const QByteArray &tail, const SheetCells &cells)
{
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

QString writeParts(QuaZip &zip, PieceDeflater &deflater, const QVector<WorkbookFrame::Part> &parts)
{
    for (const WorkbookFrame::Part &part : parts) {
        const QString failure = writePart(zip, deflater, part.name, part.bytes);
        if (!failure.isEmpty())
            return failure;
    }
    return QString();
}

} // namespace

QString pack(const WorkbookFrame &frame, const QVector<SheetCells> &sheets, const QDateTime &created,
             QByteArray *workbook)
{
    workbook->clear();
    QBuffer workbookFile(workbook);
    QuaZip zip(&workbookFile);
    // Sizes go into the local headers, the most widely readable form.
    zip.setDataDescriptorWritingEnabled(false);
    if (!zip.open(QuaZip::mdCreate))
        return kPackingFailure;
    PieceDeflater deflater(kCompressionLevel);
    QString failure = writeParts(zip, deflater, frame.leadingParts());
    for (int i = 0; failure.isEmpty() && i < frame.sheetCount(); ++i) {
        const SheetCells &cells = sheets.at(i);
        const bool hasCells = !cells.isEmpty;
        const QString name = WorkbookFrame::sheetPartName(i);
        const QByteArray head = frame.sheetHead(i, cells.dimension, hasCells);
        const QByteArray tail = frame.sheetTail(i, hasCells);
        failure = hasCells ? writeSheet(zip, deflater, name, head, tail, cells)
                           : writePart(zip, deflater, name, head + tail);
    }
    if (failure.isEmpty())
        failure = writeParts(zip, deflater, frame.trailingParts(created));
    if (!failure.isEmpty())
        return failure;
    zip.close();
    return zip.getZipError() == ZIP_OK ? QString() : kPackingFailure;
}

} // namespace WorkbookPackage
