/*
 * Checks how IniFile reads, changes and writes a table, mostly by parsing bytes, calling one or
 * two methods and comparing the complete bytes that come out. Comparing bytes matters because
 * lines that were not set must survive exactly, while a changed line is written anew. Names of
 * sections and keys are matched without regard to letter case or outer blanks throughout. The last
 * test adds loading and saving on disk, with failures that must leave both the file and the table
 * in memory intact.
 */
#include "../testfiles.h"
#include "btbtestdata.h"
#include "core/btb/inifile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The input is raw bytes in code page 1251, so Cyrillic text has to go through cp() first.
IniFile parsed(const QByteArray &bytes)
{
    IniFile ini;
    ini.parse(bytes);
    return ini;
}

QByteArray bytesOf(const IniFile &ini)
{
    QByteArray bytes;
    QString error;
    EXPECT_TRUE(ini.toBytes(&bytes, &error)) << error.toStdString();
    return bytes;
}

QByteArray cp(const char *utf8)
{
    return TestFiles::cp1251(QString::fromUtf8(utf8));
}

} // namespace

TEST(IniFile, ReplacesAnExistingValueInItsOwnLineKeepingTheKeysSpelling)
{
    IniFile ini = parsed("[Bits]\r\n  Door = old,1\r\nLamp=In_X,2,\r\n");
    EXPECT_EQ(ini.value("bits", "DOOR"), "old,1");
    // The line is written anew as key, "=" and value, so its indent and the blanks around "=" are
    // lost. The key keeps the spelling of the file, Door, not that of the call.
    ASSERT_TRUE(ini.setValue("BITS", "door", "new"));
    EXPECT_EQ(bytesOf(ini), QByteArray("[Bits]\r\nDoor=new\r\nLamp=In_X,2,\r\n"));
}

TEST(IniFile, AddsANewKeyAfterTheLastEntryOfItsSection)
{
    IniFile ini = parsed("[A]\r\nx=1\r\n; note\r\n\r\n[B]\r\ny=2\r\n");
    // z goes right behind x=1 and not behind the note and the empty line, which would otherwise
    // end up inside the entries and lose their place before [B].
    ASSERT_TRUE(ini.setValue("a", "z", "3"));
    ASSERT_TRUE(ini.setValue("B", "w", "4"));
    EXPECT_EQ(bytesOf(ini), QByteArray("[A]\r\nx=1\r\nz=3\r\n; note\r\n\r\n[B]\r\ny=2\r\nw=4\r\n"));
    EXPECT_EQ(ini.keys("A"), QStringList({ "x", "z" }));
}

TEST(IniFile, AddsANewSectionAtTheEndEvenAfterALastLineWithoutLineEnd)
{
    IniFile ini = parsed("[A]\r\nx=1");
    // The last line has no line end, so one must be added first; otherwise the header would be
    // glued to x=1.
    ASSERT_TRUE(ini.setValue("Type driver", "STOJK", "1,0"));
    EXPECT_EQ(bytesOf(ini), QByteArray("[A]\r\nx=1\r\n[Type driver]\r\nSTOJK=1,0\r\n"));

    IniFile empty;
    ASSERT_TRUE(empty.setValue("Bits", "A", "1"));
    EXPECT_EQ(bytesOf(empty), QByteArray("[Bits]\r\nA=1\r\n"));
}

TEST(IniFile, ErasingRemovesEveryHeaderOfThatNameWithAllItsLines)
{
    IniFile ini = parsed("[A]\r\nx=1\r\n[Bits]\r\na=1\r\n; c\r\nodd line\r\n[C]\r\n[bits]\r\nb=2\r\n");
    // Comments and lines without "=" go with their section. The empty [C] between the two headers
    // shows that erasing stops at the next header and resumes at [bits].
    ini.eraseSection("BITS");
    EXPECT_FALSE(ini.hasSection("Bits"));
    EXPECT_EQ(bytesOf(ini), QByteArray("[A]\r\nx=1\r\n[C]\r\n"));
    // The section is created again at the end of the file, not where the first one stood.
    ini.setValue("Bits", "n", "1");
    EXPECT_EQ(bytesOf(ini), QByteArray("[A]\r\nx=1\r\n[C]\r\n[Bits]\r\nn=1\r\n"));
}

TEST(IniFile, ComparesCyrillicNamesWithoutRegardToLetterCase)
{
    IniFile ini = parsed(cp("[Биты]\r\nДверь=1\r\nЁлка=2\r\n"));
    EXPECT_TRUE(ini.hasSection(QString::fromUtf8("БИТЫ")));
    EXPECT_TRUE(ini.hasKey(QString::fromUtf8("биты"), QString::fromUtf8("дВЕРЬ")));
    EXPECT_TRUE(ini.hasKey(QString::fromUtf8("Биты"), QString::fromUtf8("ёЛКА")));
    // Letter case is ignored but Ё and Е remain different letters.
    EXPECT_FALSE(ini.hasKey(QString::fromUtf8("Биты"), QString::fromUtf8("Елка")));
    ASSERT_TRUE(ini.setValue(QString::fromUtf8("БИТЫ"), QString::fromUtf8("ДВЕРЬ"), QString::fromUtf8("два")));
    EXPECT_EQ(bytesOf(ini), cp("[Биты]\r\nДверь=два\r\nЁлка=2\r\n"));
}

TEST(IniFile, TheFirstOfDuplicateKeysAndSectionsCounts)
{
    IniFile ini = parsed("[S]\r\nk=1\r\nK=2\r\n[s]\r\nk=3\r\n");
    EXPECT_EQ(ini.value("S", "k"), "1");
    // Setting changes the first k alone and leaves its duplicates as they are. The new key joins
    // the first section, behind K=2, since adding it to [s] would put it in a section that lookups
    // pass over.
    ini.setValue("S", "k", "9");
    ini.setValue("S", "new", "0");
    EXPECT_EQ(bytesOf(ini), QByteArray("[S]\r\nk=9\r\nK=2\r\nnew=0\r\n[s]\r\nk=3\r\n"));
}

// Everything the export does not touch keeps its bytes: other line ends,
// lines before the first section, lines without "=", and bytes that code
// page 1251 does not define (the UTF-8 "И" of another tool is D0 98), read
// from the file as the commands read it.
TEST(IniFile, LinesThatAreNotWrittenKeepTheirBytes)
{
    // Mixes CRLF, LF and a lone CR, so that writing all lines with one kind of line end would show
    // up below.
    const QByteArray head = QByteArray("top line\n; comment\r[Other]\nkey = value \xE0\x98\r\n"
                                       "\xD0\x98\xD0\xBC\xD1\x8F=\xD0\x98\r\n"
                                       "no equals sign\r\n=empty key\r\n  [ Spaced ]  \r\n a = b \r\n");
    QTemporaryDir dir;
    const QString path = dir.filePath("t.btb");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(head + "[Bits]\r\nX=1\r\n");
    file.close();

    IniFile ini;
    QString error;
    ASSERT_TRUE(ini.load(path, &error)) << error.toStdString();
    // Blanks inside the brackets and around key and value do not count when looking up, yet they
    // are still in the saved bytes.
    EXPECT_EQ(ini.value("spaced", "A"), "b");
    ini.setValue("Bits", "X", "2");
    ASSERT_TRUE(ini.save(path, &error)) << error.toStdString();
    EXPECT_EQ(TestFiles::readBytes(path), head + "[Bits]\r\nX=2\r\n");
    // A line without "=" is kept in the file but is not a key.
    EXPECT_FALSE(ini.hasKey("Other", "no equals sign"));
}

TEST(IniFile, RefusesKeysThatWouldNotReadBackAndFlattensLineBreaksInValues)
{
    IniFile ini;
    // A key is refused when it is blank, contains "=" or a line break, or begins like a section or
    // a comment; read back, it would be another key or none.
    for (const char *key : { "", "  ", "a=b", "[x", ";x", "a\nb", "a\rb" })
        EXPECT_FALSE(ini.setValue("S", QString::fromLatin1(key), "1")) << key;
    // A refused call must not leave an empty section behind.
    EXPECT_FALSE(ini.hasSection("S"));
    EXPECT_FALSE(ini.setValue("S]", "k", "1"));
    // A CRLF counts as one break and gives one blank, not two.
    ASSERT_TRUE(ini.setValue("S", "k", "one\r\ntwo\nthree"));
    EXPECT_EQ(bytesOf(ini), QByteArray("[S]\r\nk=one two three\r\n"));
}

TEST(IniFile, AddValueWritesOnlyAKeyTheSectionDoesNotHave)
{
    IniFile ini = parsed("[Bits]\r\nDoor=old\r\n");
    // False has two meanings here: the key exists, as in this line, or it cannot be written, as in
    // the next.
    EXPECT_FALSE(ini.addValue("bits", " DOOR ", "new"));
    EXPECT_FALSE(ini.addValue("Bits", "a=b", "1"));
    EXPECT_TRUE(ini.addValue("Bits", "Lamp", "1"));
    // A missing section is created, just as setValue() does.
    EXPECT_TRUE(ini.addValue("New", "k", "2"));
    EXPECT_FALSE(ini.addValue("new", "K", "3"));
    EXPECT_EQ(bytesOf(ini), QByteArray("[Bits]\r\nDoor=old\r\nLamp=1\r\n[New]\r\nk=2\r\n"));
}

TEST(IniFile, FirstFreeKeyCountsSuffixesFromOne)
{
    IniFile ini = parsed("[Drivers]\r\nIn_DI16=1\r\nin_di16_1=2\r\n");
    // The last argument tells whether the bare name may be used. With false the search starts at
    // _1 even though Out_DI16 itself is free.
    EXPECT_EQ(ini.firstFreeKey("Drivers", "Out_DI16", true), "Out_DI16");
    EXPECT_EQ(ini.firstFreeKey("Drivers", "Out_DI16", false), "Out_DI16_1");
    // The bare name and, in other letters, _1 are taken, so _2 is next. The result keeps the
    // spelling of the base that was passed in.
    EXPECT_EQ(ini.firstFreeKey("Drivers", "In_DI16", true), "In_DI16_2");
    ini.setValue("Drivers", "In_DI16_2", "3");
    EXPECT_EQ(ini.firstFreeKey("drivers", "IN_DI16", true), "IN_DI16_3");
    ini.eraseSection("Drivers");
    // Counting starts over once the section is gone; a number remembered from before would give a
    // suffix here.
    EXPECT_EQ(ini.firstFreeKey("Drivers", "In_DI16", true), "In_DI16");
    EXPECT_EQ(ini.firstFreeKey("Drivers", "In_DI16", false), "In_DI16_1");
}

TEST(IniFile, FirstFreeKeyOfABaseWithTrailingBlanksStartsAtOne)
{
    // "In_B " names the same driver as "In_B", but "In_B _1" is another key
    // than "In_B_1": the count of one base must not skip keys of the other.
    IniFile ini = parsed("[Drivers]\r\nIn_B=1\r\n");
    // The first call gives In_B_1 and the second In_B_2, so the bases with blanks below meet a
    // count that has already moved on.
    ini.setValue("Drivers", ini.firstFreeKey("Drivers", "In_B", true), "2");
    ini.setValue("Drivers", ini.firstFreeKey("Drivers", "In_B", true), "3");
    EXPECT_TRUE(ini.hasKey("Drivers", "In_B_2"));
    EXPECT_EQ(ini.firstFreeKey("Drivers", "In_B ", true), "In_B _1");
    // A leading blank is trimmed from the whole key, so " In_B_1" and " In_B_2" are taken and 3 is
    // the first free number. A trailing blank of the base ends up inside the key and is not
    // trimmed.
    EXPECT_EQ(ini.firstFreeKey("Drivers", " In_B", true), " In_B_3");
}

TEST(IniFile, LoadAndSaveGoThroughTheDiskOnceAndAtomically)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("table.btb");
    IniFile ini;
    QString error;
    ASSERT_TRUE(ini.load(path, &error)) << "a missing file is an empty table";
    EXPECT_FALSE(ini.hasSection("Bits"));

    TestFiles::writeLines(path, { "[Bits]", "A=1" });
    ASSERT_TRUE(ini.load(path, &error));
    ini.setValue("Bits", "B", "2");
    ASSERT_TRUE(ini.save(path, &error)) << error.toStdString();
    EXPECT_EQ(TestFiles::readBytes(path), QByteArray("[Bits]\r\nA=1\r\nB=2\r\n"));

    // A text that code page 1251 cannot hold fails the save, naming the file
    // and the line, and the file stays as it was.
    ini.setValue("Bits", "C", QString::fromUtf8("\xE4\xB8\xAD"));
    EXPECT_FALSE(ini.save(path, &error));
    EXPECT_TRUE(error.startsWith(path + ": строка 4")) << error.toStdString();
    EXPECT_EQ(TestFiles::readBytes(path), QByteArray("[Bits]\r\nA=1\r\nB=2\r\n"));

    // table.btb is a file, so nothing can be created below it and saving to this path must fail.
    const QString blocked = dir.filePath("table.btb/inside.btb");
    // A failed read keeps what was there.
    EXPECT_FALSE(ini.load(dir.path(), &error));
    EXPECT_TRUE(error.startsWith(dir.path())) << error.toStdString();
    EXPECT_EQ(ini.value("Bits", "B"), "2");
    // Replaces the contents, because the entry C would make the save fail on its text and the path
    // would never be tried.
    ini.parse("[Bits]\r\nA=1\r\n");
    EXPECT_FALSE(ini.save(blocked, &error));
    EXPECT_TRUE(error.contains(blocked)) << error.toStdString();
}
