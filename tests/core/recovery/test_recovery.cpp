#include "../testfiles.h"
#include "core/board/boardlibrary.h"
#include "core/doc/signaltable.h"
#include "core/doc/signaltablefile.h"
#include "core/recovery/abandonedsessions.h"
#include "core/recovery/recoveryentry.h"
#include "core/recovery/recoveryfolder.h"
#include "core/recovery/recoverysession.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

class RecoveryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_table.buildFromBoard(m_library.findBoard("PL1"));
        m_table.setBaseAddress(0x300);
        m_table.setSignal(0, 0, "KN1");
        m_table.setAuxText(0, 0, "A1");
        m_table.setComment(0, 0, QStringLiteral("кнопка @ пульт"));
        m_table.setSignal(1, 0, "LAMP1");
        m_table.setFileName(m_dirPath + "/machine/pl1.st");
    }

    SignalTableFile::BoardResolver resolver()
    {
        return [this](const QString &name) { return m_library.findBoard(name); };
    }

    // Writes a copy of m_table from a child process that then ends at
    // once, without any clean-up, as a killed program does: its lock names
    // a process that no longer runs.
    void leaveKilledSession(const QString &key)
    {
        GTEST_FLAG_SET(death_test_style, "fast");
        qputenv(kInheritedDir, m_dirPath.toUtf8());
        EXPECT_EXIT(
                {
                    RecoverySession session(m_root);
                    QString error;
                    const bool written = session.write(key, m_table, QStringLiteral("pl1.st"), &error);
                    std::_Exit(written ? 7 : 1);
                },
                testing::ExitedWithCode(7), "");
        qunsetenv(kInheritedDir);
    }

    // What a run that ended without closing its window leaves: the copies,
    // and no lock.
    void leaveUnclosedSession(const QStringList &keys)
    {
        RecoverySession session(m_root);
        QString error;
        for (const QString &key : keys)
            ASSERT_TRUE(session.write(key, m_table, key, &error)) << error.toStdString();
    }

    QStringList rootEntries() const
    {
        return QDir(m_root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    BoardLibrary m_library = TestFiles::pl1Library();
    // Where fork is missing (Windows) GoogleTest runs a death test's
    // statement in a new run of this program, whose fixture would make a
    // folder of its own: the parent hands its folder over.
    static constexpr const char *kInheritedDir = "EZH_RECOVERY_TEST_DIR";
    QTemporaryDir m_ownDir;
    QString m_dirPath =
            qEnvironmentVariableIsSet(kInheritedDir) ? qEnvironmentVariable(kInheritedDir) : m_ownDir.path();
    QString m_root = m_dirPath + "/recovery";
    SignalTable m_table;
};

} // namespace

TEST_F(RecoveryTest, CopyOfAKilledProcessIsClaimedAndReadsBackAsItsDocument)
{
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    leaveKilledSession("doc1");

    AbandonedSessions abandoned(m_root);
    const QList<RecoveryEntry> entries = abandoned.claim();
    ASSERT_EQ(entries.size(), 1);
    const RecoveryEntry &entry = entries.first();
    EXPECT_EQ(entry.fileName, m_table.fileName());
    EXPECT_EQ(entry.displayName(), m_table.fileName());
    EXPECT_EQ(entry.title, "pl1.st");
    EXPECT_EQ(entry.boardName, "PL1");
    EXPECT_EQ(entry.baseAddress, 0x300);
    EXPECT_GE(entry.savedAt, before);
    EXPECT_LE(entry.savedAt, QDateTime::currentDateTimeUtc());

    // The copy is the document's .st content, and the document's own file
    // is never written.
    QByteArray expected;
    QString error;
    LineFile::encodeLines(SignalTableFile::compose(m_table), &expected, &error);
    EXPECT_EQ(TestFiles::readBytes(entry.contentPath), expected);
    EXPECT_FALSE(QFile::exists(m_table.fileName()));

    SignalTable restored;
    QString message;
    ASSERT_EQ(entry.load(resolver(), &restored, &message), SignalTableFile::ReadStatus::Ok) << message.toStdString();
    EXPECT_EQ(restored.fileName(), m_table.fileName());
    EXPECT_EQ(restored.baseAddress(), 0x300);
    EXPECT_EQ(restored.pin(0, 0).signal, "KN1");
    EXPECT_EQ(restored.pin(0, 0).auxText, "A1");
    EXPECT_EQ(restored.pin(0, 0).comment, QStringLiteral("кнопка @ пульт"));
    EXPECT_EQ(restored.pin(1, 0).signal, "LAMP1");

    abandoned.discard(entry);
    abandoned.release();
    EXPECT_EQ(rootEntries(), QStringList());
}

TEST_F(RecoveryTest, CopiesOfRunningOrClaimedSessionsAreLeftAlone)
{
    // The killed session first: where GoogleTest re-runs the test for it
    // (Windows), everything before it runs again in the child.
    leaveKilledSession("doc2");
    RecoverySession running(m_root);
    QString error;
    ASSERT_TRUE(running.write("doc1", m_table, "pl1.st", &error)) << error.toStdString();

    AbandonedSessions first(m_root);
    const QList<RecoveryEntry> claimed = first.claim();
    ASSERT_EQ(claimed.size(), 1);
    EXPECT_FALSE(claimed.first().contentPath.startsWith(running.folder()));

    // A second program starting at the same time finds nothing to offer.
    AbandonedSessions second(m_root);
    EXPECT_TRUE(second.claim().isEmpty());
    // Nor may it delete what it did not claim.
    second.discard(claimed.first());
    EXPECT_TRUE(QFile::exists(claimed.first().contentPath));
    RecoveryEntry runningCopy;
    runningCopy.contentPath = running.contentPath("doc1");
    first.discard(runningCopy);
    EXPECT_TRUE(QFile::exists(running.contentPath("doc1")));
}

TEST_F(RecoveryTest, WriteReplacesAndRemoveAllEndsTheSession)
{
    RecoverySession session(m_root);
    EXPECT_TRUE(session.folder().isEmpty());
    EXPECT_FALSE(QDir(m_root).exists()); // nothing until the first copy

    QString error;
    ASSERT_TRUE(session.write("doc1", m_table, "pl1.st", &error)) << error.toStdString();
    m_table.setSignal(0, 1, "KN2");
    ASSERT_TRUE(session.write("doc1", m_table, "pl1.st", &error));
    ASSERT_TRUE(session.write("doc2", m_table, "NONAME2.st", &error));
    EXPECT_EQ(session.keys(), QStringList({ "doc1", "doc2" }));
    EXPECT_TRUE(TestFiles::readBytes(session.contentPath("doc1")).contains("KN2@@"));

    session.remove("doc1");
    EXPECT_EQ(session.keys(), QStringList({ "doc2" }));
    EXPECT_FALSE(QFile::exists(session.contentPath("doc1")));
    EXPECT_FALSE(QFile::exists(RecoveryEntry::sidecarOf(session.contentPath("doc1"))));

    session.removeAll();
    EXPECT_EQ(rootEntries(), QStringList());
    EXPECT_TRUE(AbandonedSessions(m_root).claim().isEmpty());
}

TEST_F(RecoveryTest, EndWithoutRemoveAllKeepsCopiesUntilRefusedOrRestored)
{
    leaveUnclosedSession({ "doc1", "doc2" });
    {
        // A session that wrote nothing, or whose copies all went, leaves
        // nothing behind.
        RecoverySession idle(m_root);
        RecoverySession emptied(m_root);
        QString error;
        ASSERT_TRUE(emptied.write("doc1", m_table, "pl1.st", &error));
        emptied.remove("doc1");
    }

    {
        AbandonedSessions abandoned(m_root);
        const QList<RecoveryEntry> entries = abandoned.claim();
        ASSERT_EQ(entries.size(), 2);
        abandoned.discard(entries.at(0));
    }
    // The copy neither restored nor refused is offered again.
    AbandonedSessions again(m_root);
    const QList<RecoveryEntry> entries = again.claim();
    ASSERT_EQ(entries.size(), 1);
    again.discard(entries.first());
    again.release();
    EXPECT_EQ(rootEntries(), QStringList());
}

TEST_F(RecoveryTest, UnreadableLockCountsAsAbandonedOnlyOnceItIsOld)
{
    leaveUnclosedSession({ "doc1" });
    const QStringList folders = QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(folders.size(), 1);
    QFile lock(RecoveryFolder::lockFileOf(QDir(m_root).filePath(folders.first())));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("not a lock");
    lock.close();

    EXPECT_TRUE(AbandonedSessions(m_root).claim().isEmpty()) << "may still be being written";

    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    lock.close();
    EXPECT_EQ(AbandonedSessions(m_root).claim().size(), 1);
}

// A pipe or a link to a device where a session's lock goes would block or
// never end when read as a lock: the session is left alone.
TEST_F(RecoveryTest, LockThatIsNoRegularFileIsNeverRead)
{
#ifndef Q_OS_UNIX
    GTEST_SKIP() << "named pipes are made here with mkfifo";
#else
    leaveUnclosedSession({ "doc1" });
    const QStringList folders = QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(folders.size(), 1);
    const QString lock = RecoveryFolder::lockFileOf(QDir(m_root).filePath(folders.first()));
    const QString stray = RecoveryFolder::lockFileOf(QDir(m_root).filePath("gone"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(stray).constData(), 0600), 0);
    EXPECT_TRUE(AbandonedSessions(m_root).claim().isEmpty());

    ASSERT_TRUE(QFile::remove(lock));
    ASSERT_TRUE(QFile::remove(stray));
    ASSERT_TRUE(QFile::link("/dev/zero", lock));
    ASSERT_TRUE(QFile::link("/dev/zero", stray));
    EXPECT_TRUE(AbandonedSessions(m_root).claim().isEmpty());
    EXPECT_TRUE(QFileInfo(stray).isSymLink());
#endif
}

TEST_F(RecoveryTest, CopyWithoutSidecarIsStillOffered)
{
    leaveUnclosedSession({ "doc1" });
    AbandonedSessions abandoned(m_root);
    QList<RecoveryEntry> entries = abandoned.claim();
    ASSERT_EQ(entries.size(), 1);
    ASSERT_TRUE(QFile::remove(RecoveryEntry::sidecarOf(entries.first().contentPath)));
    abandoned.release();

    entries = AbandonedSessions(m_root).claim();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(entries.first().displayName().isEmpty());
    EXPECT_TRUE(entries.first().savedAt.isValid());
    SignalTable restored;
    QString message;
    EXPECT_EQ(entries.first().load(resolver(), &restored, &message), SignalTableFile::ReadStatus::Ok);
    EXPECT_EQ(restored.pin(0, 0).signal, "KN1");
}

TEST_F(RecoveryTest, FailedWritesAndReadsSayWhy)
{
    // A file where the recovery folder should be.
    QFile blocker(m_root);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    RecoverySession session(m_root);
    QString error;
    EXPECT_FALSE(session.write("doc1", m_table, "pl1.st", &error));
    EXPECT_TRUE(error.contains(m_root)) << error.toStdString();

    RecoverySession elsewhere(m_dirPath + "/other");
    EXPECT_FALSE(elsewhere.write("../doc1", m_table, "pl1.st", &error));
    EXPECT_TRUE(error.contains("../doc1")) << error.toStdString();

    // A copy whose board type is gone from the library is not restored
    // (and the table is left as it was).
    ASSERT_TRUE(elsewhere.write("doc1", m_table, "pl1.st", &error)) << error.toStdString();
    const RecoveryEntry entry = RecoveryEntry::fromContent(elsewhere.contentPath("doc1"));
    SignalTable restored;
    QString message;
    EXPECT_EQ(entry.load([](const QString &) { return nullptr; }, &restored, &message),
              SignalTableFile::ReadStatus::BoardNotFound);
    EXPECT_EQ(message, QStringLiteral("Не найдена плата с именем PL1"));
    EXPECT_FALSE(restored.hasBoard());
}

TEST_F(RecoveryTest, FolderIsBesideTheSettingsFile)
{
    QSettings store(m_dirPath + "/conf/settings.ini", QSettings::IniFormat);
    EXPECT_EQ(RecoveryFolder::besideSettings(store), QDir(m_dirPath).filePath("conf/recovery"));
}
