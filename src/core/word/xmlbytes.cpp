/*
 * Collects markup, numbers and escaped text in one buffer and writes it to the device when the
 * next addition no longer fits. Each addition asks room() for its longest possible form first,
 * then writes without further bounds checks and moves m_used on. A failed write is remembered in
 * m_ok.
 */
#include "core/word/xmlbytes.h"

#include <QIODevice>

#include <charconv>

XmlBytes::XmlBytes(QIODevice *device, qsizetype pieceSize)
    : m_device(device),
      m_bytes(pieceSize, Qt::Uninitialized),
      m_data(m_bytes.data())
{
}

XmlBytes &XmlBytes::operator<<(qint64 value)
{
    // The longest value, -9223372036854775808, has 20 characters, so to_chars() cannot run out of
    // room.
    char *out = room(20);
    m_used = std::to_chars(out, out + 20, value).ptr - m_data;
    return *this;
}

XmlBytes &XmlBytes::text(QStringView text)
{
    // The longest form of one UTF-16 unit is "&quot;".
    char *out = room(text.size() * 6);
    const char16_t *in = text.utf16();
    const char16_t *end = in + text.size();
    auto put = [&out](const char *bytes, int size) {
        std::memcpy(out, bytes, size_t(size));
        out += size;
    };
    for (; in < end; ++in) {
        const char16_t c = *in;
        if (c < 0x80) {
            switch (c) {
            case '<':
                put("&lt;", 4);
                break;
            case '>':
                put("&gt;", 4);
                break;
            case '&':
                put("&amp;", 5);
                break;
            case '"':
                put("&quot;", 6);
                break;
            default:
                if (c >= 0x20 || c == 0x9 || c == 0xA || c == 0xD)
                    *out++ = char(c);
                break;
            }
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c)) {
            // A high surrogate without its partner is dropped; the test for the end comes first,
            // as in[1] would lie outside the text.
            if (in + 1 == end || !QChar::isLowSurrogate(in[1]))
                continue;
            // D83D DE00 gives U+1F600, written as F0 9F 98 80. The extra step skips the second
            // unit.
            const char32_t u = QChar::surrogateToUcs4(c, in[1]);
            ++in;
            *out++ = char(0xF0 | (u >> 18));
            *out++ = char(0x80 | ((u >> 12) & 0x3F));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        } else if (!QChar::isLowSurrogate(c) && c < 0xFFFE) {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    m_used = out - m_data;
    return *this;
}

bool XmlBytes::flush()
{
    if (m_ok && m_used > 0)
        m_ok = m_device->write(m_data, m_used) == m_used;
    // Emptied after a failure too, so the buffer does not grow while the caller carries on.
    m_used = 0;
    return m_ok;
}

void XmlBytes::makeRoom(qsizetype size)
{
    flush();
    if (size > m_bytes.size()) {
        // Nothing is held after the flush, so no contents matter here, but resizing may move the
        // buffer and m_data has to follow.
        m_bytes.resize(size);
        m_data = m_bytes.data();
    }
}
