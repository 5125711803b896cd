#include "core/text/cp1251.h"

#include <array>
#include <vector>

namespace Cp1251 {

namespace {

constexpr quint16 kNoByte = 0xFFFF;
constexpr char16_t kUndefined = 0xFFFD;
// The one byte value the code page leaves undefined; some decoders pass it
// through as the control character U+0098, so it is refused rather than
// decoded.
constexpr uchar kUndefinedByte = 0x98;

// The upper half from 0x80 to 0xBF: punctuation and the letters outside the
// basic Russian alphabet. Written out here rather than asked of a codec,
// because a Qt without ICU (Windows) has no codec for this code page and the
// files must read the same everywhere.
constexpr std::array<char16_t, 64> kUpperPunctuation = {
    0x0402,     0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x20AC,     0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 0x88
    0x0452,     0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    kUndefined, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 0x98
    0x00A0,     0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // 0xA0
    0x0401,     0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // 0xA8
    0x00B0,     0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x0451,     0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // 0xB8
};

// From 0xC0 on, А..Я then а..я in alphabetical order (without Ё).
constexpr char16_t kFirstCyrillic = 0x0410;

struct Tables
{
    std::array<char16_t, 256> toUnicode{};
    std::vector<quint16> fromUnicode = std::vector<quint16>(0x10000, kNoByte);

    Tables()
    {
        for (int byte = 0; byte < 256; ++byte) {
            char16_t unicode;
            if (byte < 0x80)
                unicode = char16_t(byte);
            else if (byte < 0xC0)
                unicode = kUpperPunctuation[byte - 0x80];
            else
                unicode = char16_t(kFirstCyrillic + (byte - 0xC0));
            toUnicode[byte] = unicode;
            if (unicode != kUndefined)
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
