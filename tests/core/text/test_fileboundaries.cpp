#include "../testfiles.h"
#include "core/text/backupfile.h"
#include "core/text/fileidentity.h"
#include "core/text/filelock.h"
#include "core/text/filenamelength.h"
#include "core/text/inputfile.h"
#include "core/text/linefile.h"
#include "core/text/outputpath.h"
#include "core/text/reservedfilename.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#ifdef Q_OS_WIN
#include <windows.h>
#else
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
    process.start(QCoreApplication::applicationFilePath(), { "--gtest_list_tests" });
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

    const struct
    {
        QString output;
        bool allowed;
    } cases[] = {
        { dir.filePath("new.btb"), true },
        { dir.filePath("other.txt"), true },
        { dir.filePath("folder"), false },
        { input, false },
        { dir.path() + "/./input.prk", false },
        { dir.path() + "/folder/../input.prk", false },
#ifndef Q_OS_WIN
        { linked, false },
        { hardLinked, false },
        { dir.filePath("fifo"), false },
        { "/dev/null", false },
#endif
    };
    writeFile(dir.filePath("other.txt"), "y");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.output.toStdString());
        QString error;
        EXPECT_EQ(checkOutputPath(c.output, { QString(), input }, &error), c.allowed);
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
    const struct
    {
        QString path;
        QString expected;
    } cases[] = {
        { odd, odd + ":3: " },
        { dir.path(), dir.path() + ": " },
#ifndef Q_OS_WIN
        { "/dev/zero", "/dev/zero: " },
#endif
        { dir.filePath("missing.st"), dir.filePath("missing.st") + ": " },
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

// What a command reads is bounded: no regular file is never opened for
// reading (a pipe without writer would block), and a file beyond the limit
// is refused before its content is taken.
TEST(InputFile, ReadsRegularFilesUpToTheLimit)
{
    QTemporaryDir dir;
    const QString huge = dir.filePath("huge.st");
    const QString limit = dir.filePath("limit.st");
    for (const QString &path : { huge, limit }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(path == huge ? InputFile::kMaxSize + 1 : InputFile::kMaxSize));
    }
#ifndef Q_OS_WIN
    ::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600);
#endif
    const struct
    {
        QString path;
        QString expected; // empty: read
    } cases[] = {
        { limit, QString() },
        { huge, huge + ": не удаётся прочитать файл: он больше 64 МБ" },
        { dir.path(), dir.path() + ": не удаётся открыть файл: это папка" },
#ifndef Q_OS_WIN
        { dir.filePath("fifo"), dir.filePath("fifo") + ": не удаётся открыть файл: это не обычный файл" },
        { "/dev/zero", "/dev/zero: не удаётся открыть файл: это не обычный файл" },
#endif
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QByteArray bytes = "kept";
        QString error;
        EXPECT_EQ(InputFile::read(c.path, &bytes, &error), c.expected.isEmpty());
        EXPECT_EQ(error, c.expected);
        EXPECT_EQ(bytes.size(), c.expected.isEmpty() ? InputFile::kMaxSize : 4);
    }
}

// A UTF-8 file with Cyrillic words is refused by name where its texts
// would go into the table; code page 1251 text, plain ASCII and UTF-8
// without Cyrillic are not mistaken for it, and code page 1251 text that is
// valid UTF-8 by chance is only a guess.
TEST(LineFile, TellsAUtf8FileWithCyrillicLetters)
{
    using Guess = LineFile::Utf8Guess;
    const struct
    {
        QByteArray bytes;
        Guess guess;
    } cases[] = {
        { QString("Питание=SYS_out,0,\r\n").toUtf8(), Guess::Sure },
        { QString("Door@@И\r\n").toUtf8(), Guess::Sure }, // "И" is D0 98, and 0x98 is no code page 1251 byte
        { QString("Ёж@@\r\nЖ@@\r\n").toUtf8(), Guess::Unsure },
        { TestFiles::cp1251("Питание=SYS_out,0,\r\nРЎ\r\n"), Guess::No },
        { TestFiles::cp1251("IN1@@Р№\r\nT@Т°C@\r\nР\u00A0@@\r\n"), Guess::Unsure },
        { TestFiles::cp1251("Р№Р№@@\r\n"), Guess::Unsure },
        { TestFiles::cp1251("Р№Р№Р№@@\r\n"), Guess::Sure },
        { "Door=SYS_out,0,\r\n", Guess::No },
        { QString("Temperature 20 °C\r\n").toUtf8(), Guess::No },
        { QByteArray("\xD0"), Guess::No },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(LineFile::guessUtf8Cyrillic(c.bytes), c.guess);
    }

    QTemporaryDir dir;
    const QString path = dir.filePath("sys.txt");
    writeFile(path, QString("Door=SYS_out,0,\r\nИзмерение=SYS_out,1,\r\n").toUtf8());
    QString text;
    QString error;
    EXPECT_FALSE(LineFile::readText(path, &text, &error, LineFile::Utf8Cyrillic::Refuse));
    EXPECT_EQ(error, path + ": файл в кодировке UTF-8, а нужна Windows-1251");
    // Where the texts go nowhere but are read as they have always been.
    EXPECT_FALSE(LineFile::readText(path, &text, &error));
    EXPECT_TRUE(error.startsWith(path + ":2: байт 0x98")) << error.toStdString();
}

// A name that leaves no room for the temporary file of an atomic write (or
// for the lock file) is told by name, not as the system's "Unknown error".
TEST(FileNameLength, NamesTooLongForTheFilesBesideThemAreToldByName)
{
    QTemporaryDir dir;
    int limit = 0;
    ASSERT_TRUE(FileNameLength::fits(dir.filePath("x"), 0, &limit));
    const QString fitting = dir.filePath(QString(limit - FileNameLength::kTemporarySuffixBytes, 'f'));
    const QString tooLong = dir.filePath(QString(limit - FileNameLength::kTemporarySuffixBytes + 1, 't'));
    QString error;
    EXPECT_TRUE(LineFile::writeBytes(fitting, "x\r\n", &error)) << error.toStdString();
    EXPECT_FALSE(LineFile::writeBytes(tooLong, "x\r\n", &error));
    EXPECT_TRUE(error.startsWith(tooLong + ": не удаётся записать файл: имя файла длиннее")) << error.toStdString();
    EXPECT_FALSE(checkOutputPath(tooLong, {}, &error));
    EXPECT_TRUE(error.startsWith(tooLong + ": ")) << error.toStdString();

    FileLock lock(dir.filePath(QString(limit - 4, 'l')));
    EXPECT_FALSE(lock.tryLock(0, &error));
    EXPECT_TRUE(error.contains("имя файла длиннее")) << error.toStdString();
}

// Windows gives device names to no file, in any folder and with any
// extension, and drops a trailing dot or blank: a save or an output under
// such a name would land elsewhere, so it is refused by name. Elsewhere they
// are ordinary names.
TEST(ReservedFileName, DevicesAndTrailingDotsOrBlanksAreRefusedOnWindows)
{
    const struct
    {
        QString name;
        bool reserved;
    } cases[] = {
        { "CON", true },           { "nul.btb", true },
        { "Com1 .txt", true },     { "lpt9", true },
        { "machine.btb.", true },  { "machine.btb ", true },
        { "CONSOLE.st", false },   { "com10.st", false },
        { "com0.st", false },      { "a.con", false },
        { "machine.btb", false },  { "..", false },
        { "C:\\work\\aux", true }, { "//server/share/prn.docx", true },
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(!ReservedFileName::reasonOnWindows(c.name).isEmpty(), c.reserved);
    }

    for (const QString &name : QStringList{ "CON", "nul.btb", "machine.btb." }) {
        SCOPED_TRACE(name.toStdString());
        const QString path = dir.filePath(name);
        QString save;
        QString output;
#ifdef Q_OS_WIN
        EXPECT_FALSE(LineFile::writeBytes(path, "x\r\n", &save));
        EXPECT_TRUE(save.startsWith(path + ": не удаётся записать файл: имя «" + name + "»")) << save.toStdString();
        EXPECT_FALSE(checkOutputPath(path, {}, &output));
        EXPECT_EQ(output, save);
#else
        EXPECT_TRUE(LineFile::writeBytes(path, "x\r\n", &save)) << save.toStdString();
        EXPECT_TRUE(checkOutputPath(path, {}, &output)) << output.toStdString();
#endif
    }
}

// Names differing only in case are one file on Windows: for the check that
// an output is no input, for the backups and for the locks.
TEST(FileIdentity, OnWindowsTwoSpellingsInAnotherCaseAreOneFile)
{
#ifndef Q_OS_WIN
    GTEST_SKIP() << "file names differ by case here";
#else
    QTemporaryDir dir;
    const QString input = dir.filePath("machine.prk");
    const QString upper = dir.filePath("MACHINE.PRK");
    writeFile(input, "x");
    writeFile(input + ".bak", "y");
    EXPECT_TRUE(FileIdentity::isSameFile(input, upper));
    QString error;
    EXPECT_FALSE(checkOutputPath(upper, { input }, &error));
    EXPECT_TRUE(error.startsWith(upper + ": это один из входных файлов")) << error.toStdString();
    EXPECT_FALSE(BackupFile::check(dir.filePath("Machine.prk"), { upper + ".BAK" }, &error));

    FileLock lower(input);
    ASSERT_TRUE(lower.tryLock(0, &error)) << error.toStdString();
    FileLock other(upper);
    EXPECT_FALSE(other.tryLock(20, &error));
    EXPECT_TRUE(error.contains(QString::number(QCoreApplication::applicationPid()))) << error.toStdString();
#endif
}

// Projects of machines live on network shares: a UNC name keeps its
// spelling through the names the program derives from it.
TEST(FileIdentity, UncNamesKeepTheirSpelling)
{
    const QString unc = "\\\\server\\share\\станок 1.prk";
    EXPECT_EQ(FileLock::lockFilePathFor(unc), unc + ".lock");
    EXPECT_EQ(BackupFile::pathFor(unc), unc + ".bak");
    EXPECT_TRUE(ReservedFileName::reasonOnWindows(unc).isEmpty());
    EXPECT_TRUE(FileIdentity::isSameFile(unc, unc));
#ifdef Q_OS_WIN
    EXPECT_EQ(FileIdentity::toPath(unc).wstring(), L"\\\\server\\share\\станок 1.prk");
    EXPECT_EQ(QFileInfo(unc).absoluteFilePath(), "//server/share/станок 1.prk");
#endif
}

// On Windows a file that another program holds open cannot be replaced: the
// save says so by name and leaves the file as it was.
TEST(LineFile, AFileHeldOpenElsewhereIsToldByNameAndKept)
{
#ifndef Q_OS_WIN
    GTEST_SKIP() << "an open file is replaced here like any other";
#else
    QTemporaryDir dir;
    const QString path = dir.filePath("machine.st");
    writeFile(path, "old\r\n");
    // Opened as Word or Notepad open theirs: others may read, none may
    // delete or rename it.
    const HANDLE held = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    QString error;
    EXPECT_FALSE(LineFile::writeBytes(path, "new\r\n", &error));
    EXPECT_TRUE(error.startsWith(path + ": ")) << error.toStdString();
    CloseHandle(held);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "old\r\n");
#endif
}
