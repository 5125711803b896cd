#include "core/xlsx/deflatedpiece.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <zlib.h>

namespace {

QByteArray inflateRaw(const QByteArray &deflated, qsizetype size)
{
    QByteArray out(size + 16, '\0');
    z_stream stream = {};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return {};
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(deflated.constData()));
    stream.avail_in = uInt(deflated.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    // The last piece must end the stream exactly where the data ends.
    if (status != Z_STREAM_END || stream.avail_in != 0)
        return {};
    out.resize(qsizetype(stream.total_out));
    return out;
}

} // namespace

// Pieces deflated apart, with one stream and its buffer reused, joined
// into one entry: the same data, checksum and length as deflated whole.
TEST(DeflatedPiece, PiecesJoinedAreTheWholeData)
{
    QByteArray rows;
    for (int row = 3; row < 5000; ++row)
        rows += "<row r=\"" + QByteArray::number(row) + "\"><c r=\"A" + QByteArray::number(row)
                + "\" s=\"3\" t=\"inlineStr\"><is><t>X1</t></is></c></row>";
    const QByteArray parts[] = { "<worksheet><sheetData>", rows, "", "</sheetData></worksheet>" };
    PieceDeflater deflater(2);
    DeflatedPiece whole;
    QByteArray deflated;
    for (int i = 0; i < 4; ++i) {
        DeflatedPiece piece;
        ASSERT_TRUE(deflater.deflate(parts[i].constData(), parts[i].size(), /*last=*/i == 3, &piece)) << i;
        EXPECT_EQ(piece.size, parts[i].size());
        DeflatedPiece::join(&whole, piece);
        deflated += piece.bytes;
    }
    const QByteArray data = parts[0] + parts[1] + parts[2] + parts[3];
    EXPECT_EQ(inflateRaw(deflated, data.size()), data);
    EXPECT_EQ(whole.size, data.size());
    EXPECT_EQ(whole.crc, quint32(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size()))));
    EXPECT_LT(deflated.size(), rows.size() / 10);
}
