/*
 * Checks the reader for hand-written settings files, which takes raw bytes and gives values by
 * section and key. A table of cases feeds PlainIni::parse and looks up one key, further tests pin
 * the exact error texts and the scope of a key, and the last goes through
 * AppSettings::loadPlainFile with a real file. Together they hold the reader to keeping a value as
 * written, apart from blanks at its ends.
 */
#include "../testfiles.h"
#include "common/qtprint.h"
#include "core/settings/appsettings.h"
#include "core/settings/plainini.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A settings file as people write it, and what PlataFileName reads as.
struct ValueCase
{
    // Also becomes part of the test's name, so it must stay unique after blanks are turned into
    // underscores.
    const char *name;
    // Bytes rather than QString, because the cases differ in encoding: UTF-8 with and without a
    // byte order mark, and code page 1251.
    QByteArray bytes;
    QString plata;
};

// Paths hold every character the file system allows; QSettings would turn
// "," into a list, cut at ";", run a '"' into the next line and drop "\".
const ValueCase kValueCases[] = {
    { "plain", "[TMainForm]\r\nPlataFileName=boards.pl\r\n", "boards.pl" },
    { "comma", "[TMainForm]\nPlataFileName=/data/a,b/boards.pl\n", "/data/a,b/boards.pl" },
    { "semicolon", "[TMainForm]\nPlataFileName=/data/a;b/boards.pl\n", "/data/a;b/boards.pl" },
    { "quote", "[TMainForm]\nPlataFileName=/data/\"a/boards.pl\nSysFileName=s\n", "/data/\"a/boards.pl" },
    { "backslashes", "[TMainForm]\nPlataFileName=D:\\ezh\\new\\t.pl\n", "D:\\ezh\\new\\t.pl" },
    { "equals and hash inside", "[TMainForm]\nPlataFileName=/a=b/#c;d.pl\n", "/a=b/#c;d.pl" },
    { "blanks around", "  [ TMainForm ]  \n  PlataFileName  =   /my boards/b.pl  \t\n", "/my boards/b.pl" },
    { "utf8 cyrillic", QStringLiteral("[TMainForm]\nPlataFileName=/платы/Станок 1.pl\n").toUtf8(),
      QStringLiteral("/платы/Станок 1.pl") },
    { "utf8 with bom", "\xEF\xBB\xBF[TMainForm]\nPlataFileName=b.pl\n", "b.pl" },
    { "cp1251 cyrillic", TestFiles::cp1251(QStringLiteral("[TMainForm]\r\nPlataFileName=C:\\Платы\\б.pl\r\n")),
      QStringLiteral("C:\\Платы\\б.pl") },
    { "comments", "; ezh\n# PlataFileName=no.pl\n[TMainForm]\n;PlataFileName=no.pl\nPlataFileName=yes.pl\n", "yes.pl" },
    { "letter case of names", "[tmainform]\nplatafilename=b.pl\n", "b.pl" },
    { "other sections", "[Other]\nPlataFileName=no.pl\n[TMainForm]\nPlataFileName=b.pl\n[More]\nx=1\n", "b.pl" },
    { "empty value", "[TMainForm]\nPlataFileName=\n", "" },
    { "missing key", "[TMainForm]\nSysFileName=s.txt\n", "" },
};

class PlainIniValue : public ::testing::TestWithParam<ValueCase>
{ };

// Only the first "=" splits a line, so "PlataFileName=/a=b/#c;d.pl" gives "/a=b/#c;d.pl"; ";" and
// "#" start a comment at the beginning of a line, not inside a value. Blanks around names and
// value go, while the one in "/my boards/b.pl" stays. A missing key reads as empty, the same as an
// empty value.
TEST_P(PlainIniValue, ReadsTheRestOfTheLineAsWritten)
{
    PlainIni ini;
    QString error;
    ASSERT_TRUE(PlainIni::parse(GetParam().bytes, "cli.ini", &ini, &error)) << error.toStdString();
    EXPECT_EQ(ini.value("TMainForm", "PlataFileName"), GetParam().plata);
}

// GoogleTest accepts only ASCII letters, digits and underscores in parameter names, so "letter
// case of names" becomes "letter_case_of_names". The cast is needed because isalnum is undefined
// for negative char values.
INSTANTIATE_TEST_SUITE_P(Cases, PlainIniValue, ::testing::ValuesIn(kValueCases), [](const auto &info) {
    std::string name = info.param.name;
    for (char &c : name)
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

TEST(PlainIni, RefusesALineThatIsNoEntryAndAKeyGivenTwiceWithFileAndLine)
{
    const struct
    {
        QByteArray bytes;
        QString error;
    } cases[] = {
        { "[TMainForm]\nPlataFileName boards.pl\n",
          QStringLiteral("cli.ini:2: ожидалась строка \"ключ=значение\", \"[раздел]\" или комментарий") },
        { "[TMainForm]\n=b.pl\n",
          QStringLiteral("cli.ini:2: ожидалась строка \"ключ=значение\", \"[раздел]\" или комментарий") },
        { "[TMainForm\nPlataFileName=b.pl\n",
          QStringLiteral("cli.ini:1: ожидалась строка \"ключ=значение\", \"[раздел]\" или комментарий") },
        { "[TMainForm]\nPlataFileName=a.pl\n\nplatafilename=b.pl\n",
          QStringLiteral("cli.ini:4: ключ \"platafilename\" уже задан в строке 2") },
    };
    for (const auto &c : cases) {
        PlainIni ini;
        QString error;
        EXPECT_FALSE(PlainIni::parse(c.bytes, "cli.ini", &ini, &error));
        EXPECT_EQ(error, c.error);
    }
}

// The same key in two sections is no repeat, and asking for an unknown section is answered with
// false.
TEST(PlainIni, AKeyIsPerSection)
{
    PlainIni ini;
    QString error;
    ASSERT_TRUE(PlainIni::parse("[A]\nk=1\n[B]\nk=2\n", "x.ini", &ini, &error)) << error.toStdString();
    EXPECT_EQ(ini.value("A", "k"), "1");
    EXPECT_EQ(ini.value("B", "k"), "2");
    EXPECT_FALSE(ini.contains("C", "k"));
}

TEST(AppSettingsPlainFile, ReadsTheFourPathsAndNamesTheFileInMessages)
{
    QTemporaryDir dir;
    // The file's own name has a comma, a blank and Cyrillic letters, so opening it and quoting it
    // in messages are tested too.
    const QString path = dir.filePath(QStringLiteral("настройки, копия.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[TMainForm]\nPlataFileName=/п,л;\"а\\ты.pl\nPultTokarFileName=t.txt\n"
                              "PultBoshFileName=b.txt\n")
                       .toUtf8());
    // Closing flushes the buffered bytes; loadPlainFile opens the path by itself and might
    // otherwise find the file still empty.
    file.close();

    AppSettings settings;
    QString error;
    ASSERT_TRUE(AppSettings::loadPlainFile(path, &settings, &error)) << error.toStdString();
    EXPECT_EQ(settings.boardLibraryFileName, QStringLiteral("/п,л;\"а\\ты.pl"));
    EXPECT_EQ(settings.lathePanelFileName, "t.txt");
    EXPECT_EQ(settings.boschPanelFileName, "b.txt");
    EXPECT_EQ(settings.sysFileName, "0"); // the default when the key is missing
    // The settings remember which file they were loaded from, so a later message about a value can
    // point the user to it.
    EXPECT_EQ(settings.describeSetting("SysFileName"), QStringLiteral("настройка \"SysFileName\" в файле ") + path);

    // Given a value beforehand, to show that a failed load does not reset what the caller already
    // has.
    AppSettings kept;
    kept.boardLibraryFileName = "old.pl";
    EXPECT_FALSE(AppSettings::loadPlainFile(dir.filePath("none.ini"), &kept, &error));
    EXPECT_EQ(error, dir.filePath("none.ini") + QStringLiteral(": файл настроек не найден"));
    EXPECT_EQ(kept.boardLibraryFileName, "old.pl");
}

} // namespace
