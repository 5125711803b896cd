/*
 * Checks how the text form of a board library is parsed, which messages bad input gives, and that
 * the writer restores the lines that were read. The helpers supply the input: a library of two
 * boards, and a builder for a board with one connector whose line numbers are fixed. Tests of
 * valid input go through parseOk(), while the error tests call the parser directly and look at its
 * message. The last test sends parsed boards through the writer and compares line by line.
 */
#include "core/board/boardlibrary.h"
#include "core/board/boardlibrarywriter.h"

#include <gtest/gtest.h>

namespace {

// The first line counts the boards. A board has its name, inputs, outputs and number of
// connectors; a connector has "pins name", a direction and its pins as "byte~bit;". A Paint
// connector adds a line of "label~shape~number;". Codes from 555 up in place of a byte stand for
// fixed pins.
const QStringList kTwoBoards = {
    "2",
    "DI16",
    "16;2",
    "0;0",
    "2",
    "8 X1",
    "input",
    "0~0;0~1;0~2;0~3;0~4;0~5;555~0;556~0;",
    "8 X2",
    "input",
    "0~6;0~7;1~0;1~1;1~2;1~3;557~0;558~0;",
    "DO8",
    "0;0",
    "8;1",
    "1",
    "10 XS1",
    "output Paint",
    "0~0;0~1;0~2;0~3;0~4;0~5;0~6;0~7;559~0;560~0;",
    "K1~1~0;K2~2~0;K3~3~4;K4~1~0;K5~2~0;K6~3~5;K7~1~0;K8~2~0;A~0~0;B~0~0;",
};

// The check does not stop the test: after a failed parse the message is printed and the caller
// goes on with whatever the library holds.
BoardLibrary parseOk(const QStringList &lines)
{
    BoardLibrary library;
    QString error;
    EXPECT_TRUE(BoardLibrary::parse(lines, "lib.pl", &library, &error)) << error.toStdString();
    return library;
}

QStringList oneConnector(const QString &header, const QString &direction, const QString &pins,
                         const QString &labels = QString())
{
    QStringList lines = { "1", "B", "0;0", "0;0", "1", header, direction, pins };
    if (!labels.isNull())
        lines << labels;
    return lines;
}

} // namespace

TEST(BoardLibrary, ParsesPlainAndPaintConnectors)
{
    const BoardLibrary library = parseOk(kTwoBoards);
    // Stops the test on a wrong count, because the indexing below would run past the end.
    ASSERT_EQ(library.boardCount(), 2);
    const Board &di16 = library.boards().at(0);
    EXPECT_EQ(di16.name, "DI16");
    EXPECT_EQ(di16.inputCount, 16);
    EXPECT_EQ(di16.inputExtra, 2);
    EXPECT_EQ(di16.outputCount, 0);
    EXPECT_EQ(di16.outputExtra, 0);
    ASSERT_EQ(di16.connectorCount(), 2);

    const Connector &x1 = di16.connectors.at(0);
    EXPECT_EQ(x1.name, "X1");
    EXPECT_TRUE(x1.isInput);
    EXPECT_FALSE(x1.isPaint);
    ASSERT_EQ(x1.pinCount(), 8);
    // Without a label line the pins are labelled by position from 1, so index 0 has the label "1".
    for (int l = 0; l < 6; ++l) {
        EXPECT_EQ(x1.pins[l].byteNo, 0);
        EXPECT_EQ(x1.pins[l].bitNumber(), l);
        EXPECT_EQ(x1.pins[l].pinLabel, QString::number(l + 1));
    }
    // Code 555 becomes byte -1 with its own signal name. The fixed pins are told apart by such
    // negative bytes: 556 gives -2, 557 gives -3.
    EXPECT_EQ(x1.pins[6].signal, QStringLiteral("Общ. станка"));
    EXPECT_EQ(x1.pins[6].byteNo, -1);
    EXPECT_EQ(x1.pins[6].bitNo, 1024);
    EXPECT_EQ(x1.pins[7].signal, "+24V");
    EXPECT_EQ(x1.pins[7].byteNo, -2);
    EXPECT_EQ(x1.pins[7].pinLabel, "8");

    const Connector &x2 = di16.connectors.at(1);
    // The bit number counts through the bytes, byte * 8 + bit: "0~7" is 7, "1~0" is 8 and "1~3" is
    // 11.
    const int bits[] = { 6, 7, 8, 9, 10, 11 };
    for (int l = 0; l < 6; ++l)
        EXPECT_EQ(x2.pins[l].bitNumber(), bits[l]);
    EXPECT_EQ(x2.pins[6].signal, "-------");
    EXPECT_EQ(x2.pins[6].byteNo, -3);
    EXPECT_EQ(x2.pins[7].signal, "*");
    // Code 558 is the exception among the fixed codes: its byte is 1024, not a negative number.
    EXPECT_EQ(x2.pins[7].byteNo, 1024);
    EXPECT_EQ(x2.pins[7].bitNo, 1024);

    const Board &do8 = library.boards().at(1);
    EXPECT_EQ(do8.name, "DO8");
    EXPECT_EQ(do8.outputCount, 8);
    EXPECT_EQ(do8.outputExtra, 1);
    ASSERT_EQ(do8.connectorCount(), 1);
    const Connector &xs1 = do8.connectors.at(0);
    EXPECT_EQ(xs1.name, "XS1");
    EXPECT_FALSE(xs1.isInput);
    EXPECT_TRUE(xs1.isPaint);
    ASSERT_EQ(xs1.pinCount(), 10);
    // The three arrays are the label line of the Paint connector split into its fields: "K3~3~4;"
    // is label K3, shape 3 and number 4.
    const char *labels[] = { "K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8", "A", "B" };
    const int shapes[] = { 1, 2, 3, 1, 2, 3, 1, 2, 0, 0 };
    const int numbers[] = { 0, 0, 4, 0, 0, 5, 0, 0, 0, 0 };
    for (int l = 0; l < 10; ++l) {
        EXPECT_EQ(xs1.pins[l].pinLabel, labels[l]);
        EXPECT_EQ(xs1.pins[l].drawShape, shapes[l]);
        EXPECT_EQ(xs1.pins[l].drawNumber, numbers[l]);
    }
    for (int l = 0; l < 8; ++l)
        EXPECT_EQ(xs1.pins[l].bitNumber(), l);
    EXPECT_EQ(xs1.pins[8].signal, QStringLiteral("Ключ"));
    EXPECT_EQ(xs1.pins[8].byteNo, -4);
    EXPECT_EQ(xs1.pins[9].signal, "~110V");
    EXPECT_EQ(xs1.pins[9].byteNo, -5);
    // Compares addresses: the search returns the library's own board, not a copy. The next line
    // shows that upper and lower case matter.
    EXPECT_EQ(library.findBoard("DO8"), &library.boards().at(1));
    EXPECT_EQ(library.findBoard("do8"), nullptr);
}

TEST(BoardLibrary, DirectionLinesAndHeaders)
{
    // Only the first blank splits the header, so "12 X 3" is 12 pins and the name "X 3". With
    // "output labels" each label ends in "@" and carries no shape or number; the last one differs,
    // to prove that all 12 were read in order.
    BoardLibrary library = parseOk(
            oneConnector("12 X 3", "output labels", QString("0~0;").repeated(12), QString("a@").repeated(11) + "b@"));
    const Connector &c = library.boards().at(0).connectors.at(0);
    EXPECT_EQ(c.name, "X 3");
    EXPECT_EQ(c.pinCount(), 12);
    EXPECT_FALSE(c.isInput);
    EXPECT_FALSE(c.isPaint);
    EXPECT_EQ(c.pins[11].pinLabel, "b");

    // "Paint" goes with inputs as well as outputs, and the drawn number may have more than one
    // digit.
    library = parseOk(oneConnector("1 X", "input Paint", "0~3;", "L~3~12;"));
    EXPECT_TRUE(library.boards()[0].connectors[0].isInput);
    EXPECT_TRUE(library.boards()[0].connectors[0].isPaint);
    EXPECT_EQ(library.boards()[0].connectors[0].pins[0].drawNumber, 12);

    // The direction is compared with its case: "Input" is accepted without an error but does not
    // count as an input.
    library = parseOk(oneConnector("1 X", "Input", "0~3;"));
    EXPECT_FALSE(library.boards()[0].connectors[0].isInput);
}

TEST(BoardLibrary, PinCodes)
{
    // One pin per kind of code, in the order checked below: fixed, unknown, negative, ordinary,
    // unknown with a bit, and a very large bit.
    const BoardLibrary library = parseOk(oneConnector("6 X", "input", "561~0;520~0;-2~7;3~4;600~9;1~2147483647;"));
    const QVector<Pin> &pins = library.boards()[0].connectors[0].pins;
    EXPECT_EQ(pins[0].signal, "   ");
    EXPECT_EQ(pins[0].byteNo, -6);
    // Unknown codes above 500 leave the pin with its initial values.
    EXPECT_TRUE(pins[1].isInfoOnly());
    EXPECT_TRUE(pins[1].signal.isEmpty());
    // A negative code is taken unchanged: a fixed pin with an empty label.
    EXPECT_EQ(pins[2].byteNo, -2);
    EXPECT_EQ(pins[2].bitNo, 7);
    EXPECT_TRUE(pins[2].signal.isEmpty());
    // 3 * 8 + 4 = 28.
    EXPECT_EQ(pins[3].bitNumber(), 28);
    EXPECT_TRUE(pins[4].isInfoOnly());
    // Any bit within the byte is taken; its bit number does not wrap around.
    EXPECT_EQ(pins[5].bitNumber(), 2147483655LL);
}

TEST(BoardLibrary, EmptyLibraryLoads)
{
    const BoardLibrary library = parseOk({ "0" });
    EXPECT_EQ(library.boardCount(), 0);
    // An empty name must not match anything either.
    EXPECT_EQ(library.findBoard(""), nullptr);
}

TEST(BoardLibrary, MessagesKeepPercentSignsOfNames)
{
    BoardLibrary library;
    QString error;
    EXPECT_FALSE(BoardLibrary::parse(oneConnector("41 X%1", "input", "0~0;"), "100%2.pl", &library, &error));
    EXPECT_EQ(error, QStringLiteral("100%2.pl:6: разъём X%1: число контактов 41, допустимо от 0 до 40"));
}

// One bad input: what names the test case, and line is the line, counted from 1, that the message
// must blame.
struct BadLibrary
{
    const char *what;
    QStringList lines;
    int line;
};

class BoardLibraryErrors : public testing::TestWithParam<BadLibrary>
{ };

TEST_P(BoardLibraryErrors, NameTheFileAndLine)
{
    // Starts from a loaded library, so that the checks at the end can tell whether a failed parse
    // changed it.
    BoardLibrary library = parseOk({ "0" });
    QString error;
    EXPECT_FALSE(BoardLibrary::parse(GetParam().lines, "lib.pl", &library, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("lib.pl:%1: ").arg(GetParam().line))) << error.toStdString();
    EXPECT_EQ(library.fileName(), "lib.pl"); // the library that was there stays
    // Several cases fail only after a board's name and counts were read; none of that half-read
    // board may show up here.
    EXPECT_EQ(library.boardCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
        Cases, BoardLibraryErrors,
        testing::Values(BadLibrary{ "letter in count", { "x" }, 1 },
                        BadLibrary{ "letter in input count", { "1", "B", "1O;0", "0;0", "0" }, 3 },
                        BadLibrary{ "no semicolon", { "1", "B", "0;0", "00", "0" }, 4 },
                        BadLibrary{ "missing tilde", oneConnector("2 X", "input", "0~0;00;"), 8 },
                        BadLibrary{ "missing semicolon", oneConnector("1 X", "input", "0~0"), 8 },
                        BadLibrary{ "header without blank", oneConnector("2", "input", "0~0;"), 6 },
                        BadLibrary{ "too few lines", { "2", "B", "0;0", "0;0", "0" }, 6 },
                        // the count alone must not decide how much memory the load takes
                        BadLibrary{ "huge board count", { "2147483647", "B", "0;0", "0;0", "0" }, 6 },
                        BadLibrary{ "connector too short", { "1", "B", "0;0", "0;0", "1", "1 X", "input" }, 8 },
                        BadLibrary{ "41 pins", oneConnector("41 X", "input", QString("0~0;").repeated(41)), 6 },
                        BadLibrary{ "9 connectors", { "1", "B", "0;0", "0;0", "9" }, 5 },
                        BadLibrary{ "paint label missing tilde", oneConnector("1 X", "output Paint", "0~0;", "K1~1;"),
                                    9 },
                        BadLibrary{ "missing label line", oneConnector("1 X", "output labels", "0~0;"), 9 }),
        [](const testing::TestParamInfo<BadLibrary> &info) {
            // GoogleTest takes only letters, digits and underscores in these names, so "41 pins"
            // becomes "41_pins". The descriptions must stay distinct after this replacement. The
            // cast is needed because isalnum() is undefined for negative char values.
            std::string name = info.param.what;
            for (char &c : name)
                if (!isalnum(static_cast<unsigned char>(c)))
                    c = '_';
            return name;
        });

TEST(BoardLibrary, WriterGivesBackTheLinesItRead)
{
    // Plain, Paint and labelled connectors, every fixed pin code, and an
    // unknown code above 500 (read as an information-only pin, written as 999).
    QStringList all =
            kTwoBoards + QStringList{ "C", "0;0", "0;0", "1", "3 Y1", "output labels", "1~2;561~0;999~0;", "a@b@c@" };
    // The appended lines bring a third board, so the count in the first line has to follow.
    all[0] = "3";
    // The unknown code is already 999 in the input, which is why the output can be equal to it;
    // another unknown code would come back changed.
    EXPECT_EQ(BoardLibraryWriter::compose(parseOk(all).boards()), all);
}
