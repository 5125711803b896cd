#include "cp1251.h"

#include <QStringDecoder>

#include <array>
#include <vector>

namespace Cp1251 {

namespace {

constexpr quint16 kNoByte = 0xFFFF;
// The one byte value the code page leaves undefined; some decoders pass it
// through as the control character U+0098.
constexpr uchar kUndefinedByte = 0x98;

struct Tables
{
    std::array<char16_t, 256> toUnicode{};
    std::vector<quint16> fromUnicode = std::vector<quint16>(0x10000, kNoByte);

    Tables()
    {
        QStringDecoder decoder("windows-1251");
        for (int byte = 0; byte < 256; ++byte) {
            const QString decoded = decoder.decode(QByteArray(1, char(byte)));
            const char16_t unicode = decoded.size() == 1 && byte != kUndefinedByte ? decoded.at(0).unicode() : 0xFFFD;
            toUnicode[byte] = unicode;
            if (unicode != 0xFFFD)
                fromUnicode[unicode] = quint16(byte);
        }
    }
};

const Tables &tables()
{
    static const Tables instance;
    return instance;
}

} // namespace

QString decode(const QByteArray &bytes)
{
    const Tables &t = tables();
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes)
        *out++ = QChar(t.toUnicode[uchar(byte)]);
    return text;
}

qsizetype firstUndefinedByte(const QByteArray &bytes)
{
    return bytes.indexOf(char(kUndefinedByte));
}

int appendEncoded(QStringView text, QByteArray *out)
{
    const Tables &t = tables();
    const int start = out->size();
    out->resize(start + text.size());
    char *bytes = out->data() + start;
    const char16_t *chars = text.utf16();
    const int size = int(text.size());
    for (int i = 0; i < size; ++i) {
        const char16_t unicode = chars[i];
        if (unicode < 0x80) {
            bytes[i] = char(unicode);
            continue;
        }
        const quint16 byte = t.fromUnicode[unicode];
        if (byte == kNoByte) {
            out->resize(start + i);
            return i;
        }
        bytes[i] = char(byte);
    }
    return -1;
}

} // namespace Cp1251
