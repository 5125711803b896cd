#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <memory>

// A stretch of a zip part deflated on its own, without the final-block
// mark unless it ends the part: raw deflate streams joined one after
// another make one valid stream, so a large part can be deflated in
// pieces, apart and ahead of time, and only the small pieces around it
// once the part is complete.
struct DeflatedPiece
{
    QByteArray bytes; // the deflated data
    quint32 crc = 0;  // CRC-32 of the data before deflating
    qint64 size = 0;  // its length before deflating

    // The CRC-32 and length of the data of first followed by second.
    static void join(DeflatedPiece *first, const DeflatedPiece &second);
};

// Deflates pieces at one level, one after another, keeping zlib's state
// and its output buffer from piece to piece: set up afresh for every
// sheet they would cost more in page faults than the deflating itself.
class PieceDeflater
{
public:
    explicit PieceDeflater(int level);
    ~PieceDeflater();
    PieceDeflater(const PieceDeflater &) = delete;
    PieceDeflater &operator=(const PieceDeflater &) = delete;

    // A piece that is not last ends on a byte boundary, ready for the
    // next one. Returns false when zlib fails (out of memory).
    bool deflate(const char *data, qint64 size, bool last, DeflatedPiece *piece);

private:
    struct Stream;
    std::unique_ptr<Stream> m_stream;
    QByteArray m_output;
};
