#include "common/qtprint.h"
#include "core/text/backupfile.h"
#include "core/text/filetransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A symbolic link at link to target; false where there are none (Windows
// makes a shortcut file instead, which no file system call follows).
bool makeLink(const QString &target, const QString &link)
{
#ifdef Q_OS_WIN
    Q_UNUSED(target);
    Q_UNUSED(link);
    return false;
#else
    return QFile::link(target, link);
#endif
}

class FileTransactionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkdir(u("sub"));
        m_files = { m_dir.filePath(u("t1.st")), m_dir.filePath(u("sub/t2.st")), m_dir.filePath(u("t3.st")) };
        m_journal = m_dir.filePath(u("p.prk.import-journal"));
        reset();
    }

    void TearDown() override { FileTransaction::setFault({}); }

    void reset()
    {
        for (int i = 0; i < m_files.size(); ++i) {
            writeAll(m_files.at(i), oldContent(i));
            QFile::remove(BackupFile::pathFor(m_files.at(i)));
        }
    }

    static QByteArray oldContent(int i) { return QByteArray("old ") + QByteArray::number(i) + "\r\n"; }
    static QByteArray newContent(int i) { return QByteArray("new content ") + QByteArray::number(i) + "\r\n"; }

    // A transaction over every file, begun; nullptr after a test failure.
    std::unique_ptr<FileTransaction> started()
    {
        auto transaction = std::make_unique<FileTransaction>(m_journal);
        QString error;
        EXPECT_TRUE(transaction->begin(&error)) << qPrintable(error);
        for (int i = 0; i < m_files.size(); ++i)
            EXPECT_TRUE(transaction->add(m_files.at(i), newContent(i), &error)) << qPrintable(error);
        return transaction;
    }

    // "old", "new" or "mixed": what the files hold.
    QString state() const
    {
        int olds = 0;
        int news = 0;
        for (int i = 0; i < m_files.size(); ++i) {
            const QByteArray bytes = readAll(m_files.at(i));
            olds += bytes == oldContent(i);
            news += bytes == newContent(i);
        }
        return olds == m_files.size() ? u("old") : news == m_files.size() ? u("new") : u("mixed");
    }

    // What is left beside the files that should not be.
    QStringList leftovers() const
    {
        QStringList left;
        for (const QString &file : m_files) {
            for (const QString &temporary : { FileTransaction::newPathFor(file), FileTransaction::oldPathFor(file) }) {
                if (QFile::exists(temporary))
                    left << temporary;
            }
        }
        if (QFile::exists(m_journal))
            left << m_journal;
        return left;
    }

    bool backupsAreOld() const
    {
        for (int i = 0; i < m_files.size(); ++i) {
            if (readAll(BackupFile::pathFor(m_files.at(i))) != oldContent(i))
                return false;
        }
        return true;
    }

    QTemporaryDir m_dir;
    QStringList m_files;
    QString m_journal;
};

TEST_F(FileTransactionTest, CommitReplacesEveryFileKeepingTheOldAsBackups)
{
    for (const bool keepBackups : { true, false }) {
        reset();
        QString error;
        EXPECT_TRUE(started()->commit(keepBackups, &error)) << qPrintable(error);
        EXPECT_EQ(state(), u("new"));
        EXPECT_EQ(leftovers(), QStringList());
        EXPECT_EQ(backupsAreOld(), keepBackups);
        if (!keepBackups)
            EXPECT_FALSE(QFile::exists(BackupFile::pathFor(m_files.first())));
    }
}

// An I/O error at each write and rename in turn: before the last file is
// replaced the run puts every old file back and leaves nothing behind;
// after it, the files are all new and recover() tidies up.
TEST_F(FileTransactionTest, AFailureAtAnyStepLeavesEveryFileOldOrEveryFileNew)
{
    int step = 1;
    for (;; ++step) {
        reset();
        FileTransaction::setFault({ step, false });
        std::unique_ptr<FileTransaction> transaction = started();
        QString error;
        const bool committed = transaction->commit(true, &error);
        const bool replaced = transaction->replaced();
        transaction.reset();
        if (committed)
            break;
        EXPECT_TRUE(error.contains(u("сбой на шаге %1").arg(step))) << qPrintable(error);
        if (!replaced) {
            EXPECT_EQ(state(), u("old")) << "step " << step;
            EXPECT_EQ(leftovers(), QStringList()) << "step " << step;
            continue;
        }
        EXPECT_EQ(state(), u("new")) << "step " << step;
        QStringList files;
        EXPECT_EQ(FileTransaction::recover(m_journal, &files, &error), FileTransaction::Recovery::Finished)
                << "step " << step;
        EXPECT_EQ(state(), u("new")) << "step " << step;
        EXPECT_EQ(leftovers(), QStringList()) << "step " << step;
        EXPECT_TRUE(backupsAreOld()) << "step " << step;
    }
    // three journal states, two temporaries and a rename per file, the
    // backups and the journal's removal
    EXPECT_EQ(step - 1, 3 + 3 * 3 + 3 + 1);
}

// A kill at each step, the files left as they are: recover() puts back the
// old files, or finishes when every file had been replaced.
TEST_F(FileTransactionTest, AKillAtAnyStepIsEndedByRecover)
{
    for (int step = 1;; ++step) {
        reset();
        FileTransaction::setFault({ step, true });
        QString error;
        if (started()->commit(true, &error))
            break;
        FileTransaction::setFault({});
        QStringList files;
        const FileTransaction::Recovery recovery = FileTransaction::recover(m_journal, &files, &error);
        const QString after = state();
        if (recovery == FileTransaction::Recovery::Finished) {
            EXPECT_EQ(after, u("new")) << "step " << step;
            EXPECT_TRUE(backupsAreOld()) << "step " << step;
        } else {
            EXPECT_EQ(after, u("old")) << "step " << step;
            EXPECT_EQ(recovery, step == 1 ? FileTransaction::Recovery::Nothing : FileTransaction::Recovery::Undone)
                    << "step " << step;
        }
        if (recovery != FileTransaction::Recovery::Nothing)
            EXPECT_EQ(files.size(), m_files.size());
        EXPECT_EQ(leftovers(), QStringList()) << "step " << step;
    }
}

TEST_F(FileTransactionTest, RecoverLeavesALiveRunAndAFileChangedSinceAlone)
{
    // killed at the third rename (after the journal, six temporaries, the
    // journal again and two renames), its process still there
    FileTransaction::setFault({ 1 + 6 + 1 + 2 + 1, true });
    std::unique_ptr<FileTransaction> transaction = started();
    QString error;
    ASSERT_FALSE(transaction->commit(false, &error));
    ASSERT_EQ(state(), u("mixed"));
    QStringList files;
    EXPECT_EQ(FileTransaction::recover(m_journal, &files, &error), FileTransaction::Recovery::Busy);
    transaction.reset();

    writeAll(m_files.at(1), "changed since\r\n");
    EXPECT_EQ(FileTransaction::recover(m_journal, &files, &error), FileTransaction::Recovery::Undone);
    EXPECT_EQ(readAll(m_files.at(0)), oldContent(0));
    EXPECT_EQ(readAll(m_files.at(1)), QByteArray("changed since\r\n"));
    EXPECT_EQ(leftovers(), QStringList());
    EXPECT_EQ(FileTransaction::recover(m_journal, &files, &error), FileTransaction::Recovery::Nothing);
}

TEST_F(FileTransactionTest, AJournalThatCannotBeReadIsLeftAndRefusesTheNextRun)
{
    writeAll(m_journal, "{ broken");
    QStringList files;
    QString error;
    EXPECT_EQ(FileTransaction::recover(m_journal, &files, &error), FileTransaction::Recovery::Failed);
    EXPECT_TRUE(error.startsWith(m_journal)) << qPrintable(error);
    FileTransaction transaction(m_journal);
    EXPECT_FALSE(transaction.begin(&error));
    EXPECT_TRUE(error.startsWith(m_journal)) << qPrintable(error);
    EXPECT_EQ(state(), u("old"));
}

// One file reached by two names would be replaced twice, the second time
// over content that no longer holds the first change.
TEST_F(FileTransactionTest, OneFileAddedByTwoNamesIsRefused)
{
    QStringList others{ m_dir.path() + u("/./t1.st"), m_dir.filePath(u("sub/../t1.st")) };
    if (makeLink(m_files.first(), m_dir.filePath(u("link.st"))))
        others << m_dir.filePath(u("link.st"));
    for (const QString &other : others) {
        FileTransaction transaction(m_journal);
        QString error;
        ASSERT_TRUE(transaction.add(m_files.first(), "a", &error));
        EXPECT_FALSE(transaction.add(other, "b", &error)) << qPrintable(other);
        EXPECT_TRUE(error.startsWith(other)) << qPrintable(error);
    }
}

// A link is followed: the file it reaches is replaced, the link stays.
TEST_F(FileTransactionTest, ALinkReplacesTheFileItReaches)
{
    const QString link = m_dir.filePath(u("link.st"));
    if (!makeLink(m_files.first(), link))
        GTEST_SKIP() << "no links here";
    FileTransaction transaction(m_journal);
    QString error;
    ASSERT_TRUE(transaction.begin(&error));
    ASSERT_TRUE(transaction.add(link, "through the link\r\n", &error));
    ASSERT_TRUE(transaction.commit(true, &error)) << qPrintable(error);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(m_files.first()), QByteArray("through the link\r\n"));
    EXPECT_EQ(readAll(BackupFile::pathFor(m_files.first())), oldContent(0));
}

} // namespace
