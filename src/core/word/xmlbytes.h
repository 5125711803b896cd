#pragma once

#include <QByteArray>
#include <QStringView>

#include <cstring>

class QIODevice;

// XML built directly as UTF-8 bytes and handed on to a device in large
// pieces. A large document part is tens of megabytes of small, fixed
// elements: appending them as literals and escaping only the texts costs a
// fraction of what a general XML writer spends per element. The caller is
// responsible for well-formed markup.
class XmlBytes
{
public:
    // The device is not owned; bytes reach it whenever pieceSize of them
    // are held, and at flush().
    explicit XmlBytes(QIODevice *device, qsizetype pieceSize = 256 * 1024);

    // Markup, appended as it is.
    template <size_t N>
    XmlBytes &operator<<(const char (&markup)[N])
    {
        append(markup, qsizetype(N - 1));
        return *this;
    }
    // Markup held in a variable.
    XmlBytes &markup(const char *markup)
    {
        append(markup, qsizetype(std::strlen(markup)));
        return *this;
    }
    XmlBytes &operator<<(int value) { return *this << qint64(value); }
    XmlBytes &operator<<(qint64 value);

    // Text content or an attribute value: < > & " are escaped, characters
    // that XML 1.0 cannot hold (most control characters, lone surrogates,
    // U+FFFE, U+FFFF) are dropped.
    XmlBytes &text(QStringView text);

    // Hands everything held on to the device. Returns false once any
    // write to the device has failed.
    bool flush();
    bool ok() const { return m_ok; }

private:
    void append(const char *bytes, qsizetype size)
    {
        std::memcpy(room(size), bytes, size_t(size));
        m_used += size;
    }
    // A place for size more bytes at the end of what is held.
    char *room(qsizetype size)
    {
        if (m_used + size > m_bytes.size())
            makeRoom(size);
        return m_data + m_used;
    }
    void makeRoom(qsizetype size);

    QIODevice *m_device;
    QByteArray m_bytes;
    char *m_data;
    qsizetype m_used = 0;
    bool m_ok = true;
};
