/*
 * Pins down how the previous content of a file is kept in a sibling named after it with .bak
 * added. Each test fills its own temporary folder through writeBytes, calls BackupFile::keep and
 * compares the bytes on both sides. Order matters: keep takes what the file holds at that moment,
 * so a save has to call it before writing the new content. The last test needs pipes and symbolic
 * links and is therefore built outside Windows only.
 */
#include "../testfiles.h"
#include "core/text/backupfile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed ASSERT in this void helper returns from the helper alone; the failure is recorded,
    // but the calling test goes on.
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
    // The second keep must overwrite the existing backup, so "first" is gone afterwards and only
    // one generation remains.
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
    // A folder under the backup's name makes the write fail without relying on permissions, which
    // a superuser would bypass.
    ASSERT_TRUE(QDir(dir.path()).mkdir("stanok1.prk.bak"));
    QString error;
    EXPECT_FALSE(BackupFile::keep(table, &error));
    EXPECT_TRUE(error.startsWith(dir.filePath("stanok1.prk.bak") + ": ")) << error.toStdString();
    EXPECT_EQ(TestFiles::readBytes(table), "project\r\n");
}

#ifndef Q_OS_WIN
// FILE.bak is written like an output: whatever stands there that is no
// regular file, or is one of the inputs, is refused before anything is
// written, and a link is replaced itself, never followed.
TEST(BackupFile, WhatStandsAtTheBackupIsNeverWrittenThrough)
{
    QTemporaryDir dir;
    const QString table = dir.filePath("out.btb");
    const QString project = dir.filePath("p.prk");
    const QString backup = BackupFile::pathFor(table);
    writeBytes(table, "table\r\n");
    writeBytes(project, "project\r\n");
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600), 0);

    const struct
    {
        const char *name;
        QString linkTarget; // empty: a pipe of its own at FILE.bak
    } refused[] = {
        { "a link to an input", project },     { "a link to the file itself", table },
        { "a link to a device", "/dev/null" }, { "a link to a pipe", dir.filePath("fifo") },
        { "a link to a folder", dir.path() },  { "a pipe", QString() },
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        // Removes the entry of the previous case, since mkfifo and link both fail on an existing
        // name. For a link this deletes the link and not its target; in the first round there is
        // nothing to remove, so the result is ignored.
        QFile::remove(backup);
        if (c.linkTarget.isEmpty())
            ASSERT_EQ(::mkfifo(QFile::encodeName(backup).constData(), 0600), 0);
        else
            ASSERT_TRUE(QFile::link(c.linkTarget, backup));
        QString error;
        EXPECT_FALSE(BackupFile::check(table, { project }, &error));
        EXPECT_TRUE(error.startsWith(backup + ": ")) << error.toStdString();
        // keep has to refuse by itself as well, for a caller that did not run check first.
        EXPECT_FALSE(BackupFile::keep(table, { project }, &error));
        EXPECT_EQ(TestFiles::readBytes(project), "project\r\n");
        EXPECT_EQ(TestFiles::readBytes(table), "table\r\n");
        // The refused entry must still be what the case put there: a link for the first five
        // cases, the pipe for the last.
        EXPECT_EQ(QFileInfo(backup).isSymLink(), !c.linkTarget.isEmpty());
    }

    // A link to a file of no concern: the link gives way to the backup.
    const QString other = dir.filePath("other.txt");
    writeBytes(other, "other\r\n");
    QFile::remove(backup);
    ASSERT_TRUE(QFile::link(other, backup));
    QString error;
    ASSERT_TRUE(BackupFile::keep(table, { project }, &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo(backup).isSymLink());
    EXPECT_EQ(TestFiles::readBytes(backup), "table\r\n");
    EXPECT_EQ(TestFiles::readBytes(other), "other\r\n");
    // The five are out.btb, p.prk, fifo, out.btb.bak and other.txt; QDir::System is needed for the
    // pipe to be listed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), 5); // no temporary left
}
#endif
