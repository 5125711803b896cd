#include "text/filelock.h"
#include "text/linefile.h"
#include "text/outputpath.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A lock file as QLockFile writes it: process, application, host, and the
// boot id that tells this machine's locks from another's.
void writeLockFile(const QString &path, qint64 pid, const QString &host)
{
    writeFile(path, QByteArray::number(pid) + "\nother-program\n" + host.toUtf8() + "\n\n");
}

// A process id that is not in use: that of a process that has ended.
qint64 finishedProcessId()
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {"--gtest_list_tests"});
    process.waitForFinished();
    return process.processId() != 0 ? process.processId() : 999999;
}

} // namespace

// An existing output must be a regular file, and never one of the inputs,
// however the two names are spelt.
TEST(OutputPath, RefusesWhatIsNoRegularFileAndWhatIsAnInput)
{
    QTemporaryDir dir;
    const QString input = dir.filePath("input.prk");
    writeFile(input, "x");
    QDir(dir.path()).mkdir("folder");
    const QString linked = dir.filePath("link.prk");
    const QString hardLinked = dir.filePath("hard.prk");
#ifndef Q_OS_WIN
    // On Windows QFile::link makes a shortcut, a regular file of its own.
    QFile::link(input, linked);
    ::link(QFile::encodeName(input).constData(), QFile::encodeName(hardLinked).constData());
    ::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600);
#endif

    const struct {
        QString output;
        bool allowed;
    } cases[] = {
        {dir.filePath("new.btb"), true},
        {dir.filePath("other.txt"), true},
        {dir.filePath("folder"), false},
        {input, false},
        {dir.path() + "/./input.prk", false},
        {dir.path() + "/folder/../input.prk", false},
#ifndef Q_OS_WIN
        {linked, false},
        {hardLinked, false},
        {dir.filePath("fifo"), false},
        {"/dev/null", false},
#endif
    };
    writeFile(dir.filePath("other.txt"), "y");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.output.toStdString());
        QString error;
        EXPECT_EQ(checkOutputPath(c.output, {QString(), input}, &error), c.allowed);
        if (!c.allowed)
            EXPECT_TRUE(error.startsWith(c.output)) << error.toStdString();
    }
}

TEST(FileLock, AHeldLockNamesItsHolderAndAGoneOneIsTakenOver)
{
    QTemporaryDir dir;
    const QString table = dir.filePath("machine.btb");
    QString error;

    // Held by a live process (this one).
    FileLock first(table);
    ASSERT_TRUE(first.tryLock(0, &error));
    // The host as QLockFile writes it here (on Windows %COMPUTERNAME%, not
    // the host name QSysInfo reports).
    QFile held(first.lockFilePath());
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    const QString thisHost = QString::fromUtf8(held.readAll().split('\n').value(2));
    held.close();
    FileLock second(table);
    EXPECT_FALSE(second.tryLock(20, &error));
    EXPECT_TRUE(error.contains(first.lockFilePath())) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::number(QCoreApplication::applicationPid()))) << error.toStdString();
    first.unlock();
    EXPECT_TRUE(second.tryLock(0, &error));
    second.unlock();
    EXPECT_FALSE(QFile::exists(table + ".lock"));

    // Left behind by a process that has ended on this host: taken over.
    writeLockFile(table + ".lock", finishedProcessId(), thisHost);
    FileLock stale(table);
    EXPECT_TRUE(stale.tryLock(0, &error)) << error.toStdString();
    stale.unlock();

    // From another host, nothing here can tell whether it still runs.
    writeLockFile(table + ".lock", finishedProcessId(), "far-away-host");
    FileLock foreign(table);
    EXPECT_FALSE(foreign.tryLock(20, &error));
    EXPECT_TRUE(error.contains("far-away-host")) << error.toStdString();
    EXPECT_TRUE(error.contains(table + ".lock"));
}

// A read error or a byte the code page does not define is a failure that
// names the file (and line), never a shorter or altered text.
TEST(LineFile, ReadFailuresNameTheFile)
{
    QTemporaryDir dir;
    const QString odd = dir.filePath("odd.st");
    writeFile(odd, "first\r\nsecond\rthird \x98 byte\r\n");
    const struct {
        QString path;
        QString expected;
    } cases[] = {
        {odd, odd + ":3: "},
        {dir.path(), dir.path() + ": "},
#ifndef Q_OS_WIN
        {"/dev/zero", "/dev/zero: "},
#endif
        {dir.filePath("missing.st"), dir.filePath("missing.st") + ": "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString text = "kept";
        QString error;
        EXPECT_FALSE(LineFile::readText(c.path, &text, &error));
        EXPECT_TRUE(error.startsWith(c.expected)) << error.toStdString();
        EXPECT_EQ(text, "kept");
    }
}
