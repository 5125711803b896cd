/*
 * Checks the code page 1251 conversion in both directions, byte by byte against the table below
 * and then over the 16-bit code units from 1 up. The tests rest on one convention: appendEncoded
 * and firstUndefinedByte return -1 when nothing is wrong, otherwise the index of the first
 * offending character or byte.
 */
#include "core/text/cp1251.h"

#include <gtest/gtest.h>

// The upper half of the code page, 0x80..0xFF, written out as the characters
// it stands for; U+FFFD marks 0x98, which the code page leaves undefined.
static const QString kUpperHalf = QString::fromUtf8(u8"ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏ"
                                                    u8"ђ‘’“”•–—\uFFFD™љ›њќћџ"
                                                    u8"\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї"
                                                    u8"°±Ііґµ¶·ё№є»јЅѕї"
                                                    u8"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
                                                    u8"абвгдежзийклмнопрстуфхцчшщъыьэюя");

TEST(Cp1251, EveryByteDecodesToItsCharacterAndEncodesBack)
{
    // Guards the at(byte - 0x80) lookups below, which need an entry for each byte up to 0xFF.
    ASSERT_EQ(kUpperHalf.size(), 128);
    for (int byte = 0; byte < 256; ++byte) {
        const QString decoded = Cp1251::decode(QByteArray(1, char(byte)));
        ASSERT_EQ(decoded.size(), 1) << byte;
        const QChar expected = byte < 0x80 ? QChar(char16_t(byte)) : kUpperHalf.at(byte - 0x80);
        EXPECT_EQ(decoded.at(0), expected) << "byte 0x" << std::hex << byte;

        QByteArray encoded;
        const int refused = Cp1251::appendEncoded(decoded, &encoded);
        if (byte == 0x98) {
            EXPECT_EQ(refused, 0) << "U+FFFD has no byte";
            EXPECT_TRUE(encoded.isEmpty());
        } else {
            EXPECT_EQ(refused, -1) << "byte 0x" << std::hex << byte;
            EXPECT_EQ(encoded, QByteArray(1, char(byte)));
        }
    }
}

TEST(Cp1251, CharactersOutsideTheCodePageAreRefusedWhereTheyStand)
{
    QString everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte += Cp1251::decode(QByteArray(1, char(byte)));
    int fitting = 0;
    for (int unicode = 1; unicode < 0x10000; ++unicode) {
        const QChar c{ char16_t(unicode) };
        QByteArray encoded("x");
        const int refused = Cp1251::appendEncoded(QString(c), &encoded);
        if (refused == -1)
            ++fitting;
        // everyByte contains U+FFFD, because 0x98 decodes to it, yet that character must not
        // encode; hence the separate exclusion.
        EXPECT_EQ(refused == -1, unicode != 0xFFFD && everyByte.contains(c)) << "U+" << std::hex << unicode;
    }
    EXPECT_EQ(fitting, 254) << "all bytes but NUL and 0x98";

    QByteArray encoded("ab");
    // The index counts from the start of the text, not of the buffer: Щ, и, т are 0 to 2 and
    // U+0100 is 3. The three bytes before it stay appended after "ab", and я behind it is not
    // encoded.
    EXPECT_EQ(Cp1251::appendEncoded(u"Щит\u0100я", &encoded), 3);
    EXPECT_EQ(encoded, QByteArray("ab\xD9\xE8\xF2"));
}

TEST(Cp1251, OnlyTheUndefinedByteIsReported)
{
    EXPECT_EQ(Cp1251::firstUndefinedByte(QByteArray("\x97\x99\xFF")), -1);
    EXPECT_EQ(Cp1251::firstUndefinedByte(QByteArray("ab\x98\x98")), 2);
}
