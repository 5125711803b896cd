/*
 * Checks the text file of a signal table: the bytes written, the fields read back, the messages
 * for bad input and the handling of Windows-1251 text that could pass for UTF-8. Tables are built
 * from a board of a library, filled through the setters and then written, or read from lines the
 * test has altered. Reading needs the library as well, since the file names its board and fixed
 * pins take their labels from it. The tests of failures also check what must stay as it was, the
 * table in memory or the file on disk.
 */
#include "../testfiles.h"
#include "core/board/boardlibrary.h"
#include "core/doc/signaltable.h"
#include "core/doc/signaltablefile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Board name, number of connectors, two size lines and the base address, then for each connector
// its header, its direction and one line for each pin. The tests below replace lines by index, one
// less than the line number in messages, so a line added here shifts them all. A pin line is
// signal@aux@comment; a fixed pin has its bare label.
const QStringList kPl1File = {
    "PL1",
    "2",
    "16;0",
    "8;2",
    "768",
    "4 X1",
    "input",
    QStringLiteral("KN1@A1@кнопка"),
    "KN2@@",
    "+24V",
    "*@@",
    "3 X2",
    "output",
    "LAMP1@H1@",
    QStringLiteral("Общ. станка"),
    "@@",
};

class SignalTableFileTest : public testing::Test
{
protected:
    // The function looks the board up when it is called, through the fixture, so it must not
    // outlive the fixture.
    SignalTableFile::BoardResolver resolver()
    {
        return [this](const QString &name) { return m_library.findBoard(name); };
    }

    SignalTableFile::ReadStatus read(const QString &path, SignalTable *table, QString *message)
    {
        return SignalTableFile::read(path, resolver(), table, message);
    }

    BoardLibrary m_library = TestFiles::pl1Library();
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(SignalTableFileTest, WritesAPl1TableByteForByte)
{
    SignalTable table;
    table.buildFromBoard(m_library.findBoard("PL1"));
    // Written in decimal: 0x300 becomes the line "768".
    table.setBaseAddress(0x300);
    table.setSignal(0, 0, "KN1");
    table.setAuxText(0, 0, "A1");
    table.setComment(0, 0, QStringLiteral("кнопка"));
    // Pins without a call here are still written: the fourth of X1 as "*@@" and the last of X2 as
    // "@@".
    table.setSignal(0, 1, "KN2");
    table.setSignal(1, 0, "LAMP1");
    table.setAuxText(1, 0, "H1");

    const QString path = m_dir.filePath("pl1.st");
    QString error;
    ASSERT_TRUE(SignalTableFile::write(path, table, &error)) << error.toStdString();
    // The expected bytes come from the encoder for lines, so this checks the table's lines while
    // line ends and code page are whatever encodeLines gives.
    QByteArray expected;
    LineFile::encodeLines(kPl1File, &expected, &error);
    EXPECT_EQ(TestFiles::readBytes(path), expected);
    // The write changes nothing: naming the table is the open document's.
    EXPECT_TRUE(table.fileName().isEmpty());
}

TEST_F(SignalTableFileTest, ReadsAPl1TableBack)
{
    const QString path = m_dir.filePath("pl1.st");
    // A copy, so that kPl1File stays as it is for the other tests.
    QStringList lines = kPl1File;
    lines[9] = "something else"; // fixed pins take their labels from the board
    lines[2] = "16;77";          // the number after ";" on line 3 is not used
    TestFiles::writeLines(path, lines);
    SignalTable table;
    QString message;
    ASSERT_EQ(read(path, &table, &message), SignalTableFile::ReadStatus::Ok) << message.toStdString();
    EXPECT_EQ(table.boardName(), "PL1");
    EXPECT_EQ(table.baseAddress(), 768);
    EXPECT_EQ(table.inputExtra(), 0);
    EXPECT_EQ(table.outputExtra(), 2);
    EXPECT_EQ(table.pin(0, 0).signal, "KN1");
    EXPECT_EQ(table.pin(0, 0).auxText, "A1");
    EXPECT_EQ(table.pin(0, 0).comment, QStringLiteral("кнопка"));
    EXPECT_EQ(table.pin(0, 2).signal, "+24V");
    EXPECT_EQ(table.pin(0, 3).signal, "*");
    EXPECT_EQ(table.pin(1, 1).signal, QStringLiteral("Общ. станка"));
    // A fixed pin has no bit, which shows as byte number -1.
    EXPECT_EQ(table.pin(1, 1).byteNo, -1);
    EXPECT_TRUE(table.pin(1, 2).signal.isEmpty());
    EXPECT_EQ(table.fileName(), path);

    // Written again, the file is the same PL1 table.
    QString error;
    ASSERT_TRUE(SignalTableFile::write(QString(), table, &error));
    QByteArray expected;
    LineFile::encodeLines(kPl1File, &expected, &error);
    EXPECT_EQ(TestFiles::readBytes(path), expected);
}

TEST_F(SignalTableFileTest, PinLineFields)
{
    const QString path = m_dir.filePath("f.st");
    QStringList lines = kPl1File;
    // Only the first two "@" separate fields; later ones belong to the comment.
    lines[7] = "S@A@comment @ with @";
    // Without any separator the line gives an empty pin, and the read still succeeds.
    lines[8] = "no separators";
    // With a single separator the signal is kept, but the text after it is dropped and not taken
    // as the aux text.
    lines[10] = "S@only aux";
    TestFiles::writeLines(path, lines);
    SignalTable table;
    QString message;
    ASSERT_EQ(read(path, &table, &message), SignalTableFile::ReadStatus::Ok);
    EXPECT_EQ(table.pin(0, 0).comment, "comment @ with @");
    EXPECT_EQ(table.pin(0, 1).signal, "");
    EXPECT_EQ(table.pin(0, 1).auxText, "");
    EXPECT_EQ(table.pin(0, 3).signal, "S");
    EXPECT_EQ(table.pin(0, 3).auxText, "");
    EXPECT_EQ(table.pin(0, 3).comment, "");
}

TEST_F(SignalTableFileTest, UnknownBoardAndBadLinesLeaveTheTableAlone)
{
    const QString path = m_dir.filePath("bad.st");
    SignalTable table;
    QString message;
    QStringList lines = kPl1File;
    // A missing board has a status of its own, and its message names the board without a path or
    // line number.
    lines[0] = "PL9";
    TestFiles::writeLines(path, lines);
    EXPECT_EQ(read(path, &table, &message), SignalTableFile::ReadStatus::BoardNotFound);
    EXPECT_EQ(message, QStringLiteral("Не найдена плата с именем PL9"));

    const struct
    {
        // An index into the list, from 0, while the message counts lines from 1: the case with
        // index 4 must be reported as ":5:".
        int line;
        QString text;
    } cases[] = {
        { 2, "16" },   // no ";"
        { 4, "x300" }, // not a number
        { 5, "5 X1" }, // more pins than the board has
        { 1, "3" },    // more connectors than the board has
    };
    for (const auto &c : cases) {
        lines = kPl1File;
        lines[c.line] = c.text;
        TestFiles::writeLines(path, lines);
        EXPECT_EQ(read(path, &table, &message), SignalTableFile::ReadStatus::Failed) << c.text.toStdString();
        EXPECT_TRUE(message.startsWith(path + QStringLiteral(":%1:").arg(c.line + 1))) << message.toStdString();
    }
    TestFiles::writeLines(path, kPl1File.mid(0, 12));
    EXPECT_EQ(read(path, &table, &message), SignalTableFile::ReadStatus::Failed);
    EXPECT_TRUE(message.startsWith(path + ":13:")) << message.toStdString();
    // The same table went through all six failed reads and must still be empty: a read that fails
    // part of the way leaves nothing behind.
    EXPECT_FALSE(table.hasBoard());
    EXPECT_TRUE(table.fileName().isEmpty());
}

TEST_F(SignalTableFileTest, FailedWriteNamesTheFile)
{
    SignalTable table;
    table.buildFromBoard(m_library.findBoard("PL1"));
    QString error;
    // The write does not create missing folders, so it must fail and name the path in its message.
    EXPECT_FALSE(SignalTableFile::write(m_dir.filePath("missing/dir/x.st"), table, &error));
    EXPECT_TRUE(error.contains("missing/dir/x.st"));
}

TEST_F(SignalTableFileTest, BuildingTwiceFromTheSameBoardKeepsTheTexts)
{
    SignalTable table;
    table.buildFromBoard(m_library.findBoard("PL1"));
    table.setSignal(0, 0, "KN1");
    BoardLibrary reloaded = TestFiles::pl1Library(); // a reloaded library: same name, other object
    // The board is recognised by its name and not by its address in memory; otherwise reloading a
    // library would wipe the texts entered so far.
    table.buildFromBoard(reloaded.findBoard("PL1"));
    EXPECT_EQ(table.pin(0, 0).signal, "KN1");
    // Four pins of X1 and three of X2, the fixed ones included.
    EXPECT_EQ(table.totalPinRows(), 7);
    const BoardSnapshot snapshot = table.takeSnapshot();
    EXPECT_EQ(snapshot.totalPins, 7);
    EXPECT_EQ(snapshot.connectors[0].pins[0].signal, "KN1");
}

TEST_F(SignalTableFileTest, ThreeBlankLabelIsWrittenAsThreeBlanks)
{
    BoardLibrary library;
    QString error;
    // Label 561 is the one made of blanks. The second entry of the last line, "K2~3~7", gives the
    // second pin its draw number 7.
    ASSERT_TRUE(BoardLibrary::parse(
            { "1", "B", "0;0", "0;0", "1", "2 X 1", "output Paint", "561~0;0~0;", "K1~1~0;K2~3~7;" }, "b.pl", &library,
            &error));
    SignalTable table;
    table.buildFromBoard(library.findBoard("B"));
    const QStringList lines = SignalTableFile::compose(table);
    // Skips the five lines before the first connector. The blanks must survive as a line of three
    // characters and not be trimmed to an empty one.
    EXPECT_EQ(lines.mid(5), (QStringList{ "2 X 1", "output Paint", "   ", "@@" }));
    EXPECT_EQ(table.pin(0, 1).drawNumber, 7);
}

// Code page 1251 text may be valid UTF-8 by chance: a capital letter and a
// sign ("Р№" are the bytes of "й"). Every such pair in a table of this
// program's own reads back as it was written, with a warning where it might
// be a Cyrillic letter: the bytes of each table as the write makes them, read
// as the reader reads a file, and three of them through the files.
TEST_F(SignalTableFileTest, ReadsBackEveryPairThatIsValidUtf8ByChance)
{
    BoardLibrary library;
    QString error;
    ASSERT_TRUE(BoardLibrary::parse({ "1", "DI2", "2;0", "0;0", "1", "2 X1", "input", "0~0;0~1;" }, "di2.pl", &library,
                                    &error))
            << error.toStdString();
    const QString path = m_dir.filePath("di2.st");
    SignalTable table;
    table.buildFromBoard(library.findBoard("DI2"));
    table.setSignal(0, 1, "IN2");
    const auto warningFor = [&path](const QString &text, const QChar letter) {
        return QStringLiteral("%1:8: \"%2\" может быть буквой \"%3\" в кодировке UTF-8; файл прочитан в кодировке "
                              "Windows-1251")
                .arg(path, text, letter);
    };
    // Counts the warnings, so that a loop which skips its pairs or stops warning cannot pass
    // unnoticed.
    int warned = 0;
    // UTF-8 leads of two bytes, then continuation bytes.
    for (int lead = 0xC2; lead <= 0xDF; ++lead) {
        for (int next = 0x80; next <= 0xBF; ++next) {
            // 30 lead bytes with 64 continuation bytes make 1920 pairs, which is why this loop
            // works on bytes in memory and leaves the disk to the three texts below.
            const QByteArray pair = QByteArray(1, char(lead)) + char(next);
            const QString text = LineFile::decode(pair);
            if (!SignalTableFile::pinTextProblem(text).isEmpty())
                continue; // no text the program writes (0x98)
            // Adds the pair's bytes to a failure's output, for example "d0b9" for "Р№".
            SCOPED_TRACE(pair.toHex().toStdString());
            table.setSignal(0, 0, "IN" + text);
            QByteArray bytes;
            ASSERT_TRUE(LineFile::encodeLines(SignalTableFile::compose(table), &bytes, &error));
            QString decoded, warning;
            // Even with Refuse a single pair must be accepted, with at most a warning.
            ASSERT_TRUE(LineFile::decodeFile(path, bytes, &decoded, &error, LineFile::Utf8Cyrillic::Refuse, &warning))
                    << error.toStdString();
            EXPECT_EQ(LineFile::splitLines(decoded), SignalTableFile::compose(table));
            // The same two bytes taken as UTF-8: D0 B9 gives "й".
            const QChar letter = QString::fromUtf8(pair).at(0);
            // Both tests are needed: the Cyrillic block also holds signs that are not letters,
            // such as U+0482 (bytes D2 82), and those give no warning.
            const bool cyrillic = letter.script() == QChar::Script_Cyrillic && letter.isLetter();
            EXPECT_EQ(warning, cyrillic ? warningFor(text, letter) : QString());
            warned += cyrillic ? 1 : 0;
        }
    }
    // D0..D3 with a letter after them: the Cyrillic block.
    EXPECT_GT(warned, 200);

    // A plain pair, a pair with a Latin letter after it, and a pair ending in a no-break space,
    // which must not be lost at the end of the field.
    for (const QString &text : { QStringLiteral("Р№"), QStringLiteral("Т°C"), QStringLiteral("Р\u00A0") }) {
        SCOPED_TRACE(text.toStdString());
        table.setSignal(0, 0, "IN" + text);
        ASSERT_TRUE(SignalTableFile::write(path, table, &error)) << error.toStdString();
        SignalTable back;
        QString message;
        ASSERT_EQ(SignalTableFile::read(
                          path, [&library](const QString &name) { return library.findBoard(name); }, &back, &message),
                  SignalTableFile::ReadStatus::Ok)
                << message.toStdString();
        // The status is Ok although the message is filled: a warning comes with a successful read.
        EXPECT_EQ(back.pin(0, 0).signal, "IN" + text);
        // Just the first two characters form the pair, so "Т°C" is reported as "Т°".
        EXPECT_EQ(message, warningFor(text.left(2), QString::fromUtf8(TestFiles::cp1251(text.left(2))).at(0)));
    }
}

// Three such pairs in a row would make a Cyrillic word in UTF-8, and the
// reader refuses that file; the write refuses the text first, naming its
// line, so that no table of this program's own is ever refused on reading.
TEST_F(SignalTableFileTest, TextThatWouldReadBackAsUtf8IsNotWritten)
{
    BoardLibrary library;
    QString error;
    ASSERT_TRUE(BoardLibrary::parse({ "1", "DI2", "2;0", "0;0", "1", "2 X1", "input", "0~0;0~1;" }, "di2.pl", &library,
                                    &error))
            << error.toStdString();
    const QString path = m_dir.filePath("di2.st");
    SignalTable table;
    table.buildFromBoard(library.findBoard("DI2"));
    table.setSignal(0, 0, "IN1");
    ASSERT_TRUE(SignalTableFile::write(path, table, &error)) << error.toStdString();
    // The bytes of a good table, kept to show below that the refused write did not touch the file.
    const QByteArray written = TestFiles::readBytes(path);

    table.setSignal(0, 1, QStringLiteral("Р№Р№Р№"));
    EXPECT_FALSE(SignalTableFile::write(path, table, &error));
    EXPECT_EQ(error.toStdString(),
              (path
               + QStringLiteral(": строка 9: текст \"Р№Р№Р№@@\" читался бы как текст в кодировке UTF-8; "
                                "измените его"))
                      .toStdString());
    EXPECT_EQ(TestFiles::readBytes(path), written);
}
