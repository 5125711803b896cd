#include "core/xlsx/deflatedpiece.h"

#include <zlib.h>

#include <limits>

struct PieceDeflater::Stream
{
    z_stream z = {};
    bool ready = false;
};

void DeflatedPiece::join(DeflatedPiece *first, const DeflatedPiece &second)
{
    first->crc = quint32(crc32_combine(first->crc, second.crc, z_off_t(second.size)));
    first->size += second.size;
}

PieceDeflater::PieceDeflater(int level)
    : m_stream(std::make_unique<Stream>())
{
    // Raw deflate, as a zip entry holds it, with zlib's default window and memory.
    m_stream->ready = deflateInit2(&m_stream->z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
}

PieceDeflater::~PieceDeflater()
{
    if (m_stream->ready)
        deflateEnd(&m_stream->z);
}

bool PieceDeflater::deflate(const char *data, qint64 size, bool last, DeflatedPiece *piece)
{
    // A piece is a part of a zip entry, far below zlib's 4 GB per call.
    if (!m_stream->ready || size < 0 || size > qint64(std::numeric_limits<uInt>::max() / 2))
        return false;
    z_stream &stream = m_stream->z;
    if (deflateReset(&stream) != Z_OK)
        return false;
    // The bound leaves out the few bytes a flush adds.
    const qsizetype bound = qsizetype(deflateBound(&stream, uLong(size))) + 64;
    if (m_output.size() < bound)
        m_output.resize(bound);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    stream.avail_in = uInt(size);
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    qsizetype produced = 0;
    int status = Z_OK;
    do {
        if (produced == m_output.size())
            m_output.resize(m_output.size() * 2);
        stream.next_out = reinterpret_cast<Bytef *>(m_output.data() + produced);
        stream.avail_out = uInt(m_output.size() - produced);
        status = ::deflate(&stream, flush);
        produced = m_output.size() - stream.avail_out;
    } while (status == Z_OK && (stream.avail_out == 0 || stream.avail_in > 0));
    if (last ? status != Z_STREAM_END : status != Z_OK)
        return false;
    piece->bytes = QByteArray(m_output.constData(), produced);
    piece->crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(data), uInt(size)));
    piece->size = size;
    return true;
}
