/*
 * Checks how LineFile cuts text into lines and how it writes and reads files of them. The first
 * two tests work on strings in memory; the others go through a file in a temporary directory or a
 * path that does not exist. File operations answer with a bool and put the reason in an error
 * string, which has to name the file.
 */
#include "core/text/linefile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

TEST(LineFile, EveryKindOfLineEndEndsALine)
{
    const QStringList lines = LineFile::splitLines(QStringLiteral("a\r\nb\rc\nd\r\n\r\ne"));
    EXPECT_EQ(lines, (QStringList{ "a", "b", "c", "d", "", "e" }));
    EXPECT_EQ(LineFile::splitLines(QStringLiteral("x\r\n")), QStringList{ "x" });
    EXPECT_TRUE(LineFile::splitLines(QString()).isEmpty());
}

TEST(LineFile, LineViewsCutWhereSplitLinesCuts)
{
    // \r\n counts as one ending but \n\r as two, so "a\n\rb\n" gives a, an empty line and b.
    for (const char *text : { "a\r\nb\rc\nd\r\n\r\ne", "x\r\n", "", "\r\r\n\n\rz", "a\n\rb\n" }) {
        const QString decoded = QString::fromLatin1(text);
        QStringList fromViews;
        for (const QStringView line : LineFile::lineViews(decoded))
            fromViews.append(line.toString());
        EXPECT_EQ(fromViews, LineFile::splitLines(decoded)) << text;
    }
}

TEST(LineFile, WritesCodePage1251WithCrLfAndReadsItBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.txt");
    QString error;
    ASSERT_TRUE(LineFile::writeLines(path, { QStringLiteral("Общ. станка"), QString(), "x" }, &error));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The empty string still gets its own \r\n, and so does the last line.
    EXPECT_EQ(file.readAll(), QByteArray("\xce\xe1\xf9. \xf1\xf2\xe0\xed\xea\xe0\r\n\r\nx\r\n"));
    QStringList lines;
    ASSERT_TRUE(LineFile::readLines(path, &lines, &error));
    EXPECT_EQ(lines, (QStringList{ QStringLiteral("Общ. станка"), QString(), "x" }));
}

TEST(LineFile, RefusesTextOutsideTheCodePageAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.txt");
    QString error;
    ASSERT_TRUE(LineFile::writeLines(path, { "old" }, &error));
    // The euro sign exists in code page 1251, so the character to be reported is U+4E2D, on the
    // second line counted from 1.
    EXPECT_FALSE(LineFile::writeLines(path, { "ok", QStringLiteral("a\u20ACb\u4E2D") }, &error));
    EXPECT_TRUE(error.contains(path));
    EXPECT_TRUE(error.contains(QStringLiteral("строка 2"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("U+4E2D"))) << error.toStdString();
    QStringList lines;
    ASSERT_TRUE(LineFile::readLines(path, &lines, &error));
    EXPECT_EQ(lines, QStringList{ "old" });
}

TEST(LineFile, ReportsAMissingFileByName)
{
    QStringList lines;
    QString error;
    EXPECT_FALSE(LineFile::readLines(QStringLiteral("/nonexistent/x.pl"), &lines, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("/nonexistent/x.pl")));
}
