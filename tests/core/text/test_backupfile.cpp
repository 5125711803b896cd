#include "text/backupfile.h"
#include "../testfiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(BackupFile, KeepsOneGenerationBesideTheFile)
{
    QTemporaryDir dir;
    const QString table = dir.filePath("stanok1.st");
    EXPECT_EQ(BackupFile::pathFor(table), dir.filePath("stanok1.st.bak"));

    QString error;
    // A first save has nothing to keep.
    ASSERT_TRUE(BackupFile::keep(table, &error)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(BackupFile::pathFor(table)));

    writeBytes(table, "first\r\n");
    ASSERT_TRUE(BackupFile::keep(table, &error)) << error.toStdString();
    EXPECT_EQ(TestFiles::readBytes(BackupFile::pathFor(table)), "first\r\n");
    writeBytes(table, "second\r\n");
    ASSERT_TRUE(BackupFile::keep(table, &error)) << error.toStdString();
    EXPECT_EQ(TestFiles::readBytes(BackupFile::pathFor(table)), "second\r\n");
    EXPECT_EQ(TestFiles::readBytes(table), "second\r\n");
}

TEST(BackupFile, ABackupThatCannotBeWrittenIsReportedWithItsName)
{
    QTemporaryDir dir;
    const QString table = dir.filePath("stanok1.prk");
    writeBytes(table, "project\r\n");
    ASSERT_TRUE(QDir(dir.path()).mkdir("stanok1.prk.bak"));
    QString error;
    EXPECT_FALSE(BackupFile::keep(table, &error));
    EXPECT_TRUE(error.startsWith(dir.filePath("stanok1.prk.bak") + ": ")) << error.toStdString();
    EXPECT_EQ(TestFiles::readBytes(table), "project\r\n");
}
