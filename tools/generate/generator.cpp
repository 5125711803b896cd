/*
 * Builds synthetic board libraries and whole projects from a Size, deriving names, addresses and
 * bits from plain indexes. makeBoard() and its helpers turn a board index into connectors and
 * pins, and libraryLines() has BoardLibraryWriter compose them into text. writeProject() writes
 * such a library, loads it back, fills one signal table per board from it, and then writes the
 * project, signal and settings files. The writing functions return false at the first failure and
 * leave the files already written in place.
 */
#include "generator.h"

#include "core/board/boardlibrary.h"
#include "core/board/boardlibrarywriter.h"
#include "core/doc/signaltable.h"
#include "core/doc/signaltablefile.h"
#include "core/project/project.h"
#include "core/project/projectfile.h"
#include "core/text/linefile.h"

#include <QDir>

namespace Generator {

namespace {

// Board types in a generated project. Further boards reuse them in turn, so the board at index 16
// has type B0001 again.
const int kProjectTypes = 16;

QString boardName(int index)
{
    // The width of four is a minimum: index 0 gives B0001 and index 9999 gives B10000, so names
    // stay distinct in large libraries.
    return QStringLiteral("B%1").arg(index + 1, 4, 10, QLatin1Char('0'));
}

bool hasFixedPins(const Size &size)
{
    // Three fixed pins close a connector, so four is the smallest size that still leaves a bit
    // pin.
    return size.pins >= 4;
}

int bitPins(const Size &size)
{
    // 40 pins give 37 bit pins, 4 give one, and 3 give three because no fixed pins are added then.
    return hasFixedPins(size) ? size.pins - 3 : size.pins;
}

Pin bitPin(int bit)
{
    // Bits are packed eight to a byte: bit 37 becomes byte 4, bit 5.
    Pin pin;
    pin.byteNo = bit / 8;
    pin.bitNo = bit % 8;
    return pin;
}

Pin fixedPin(int code)
{
    // code has to be one that fixedPinForCode() knows, because its result is dereferenced at once.
    const FixedPinCode *fixed = fixedPinForCode(code);
    Pin pin;
    pin.signal = QString::fromUtf8(fixed->label);
    pin.byteNo = fixed->byteNo;
    return pin;
}

// Plain connectors keep the pin numbers as labels; the others name their
// pins, Paint ones with a sketch shape and number as well.
void labelPins(bool paint, bool labels, Connector *connector)
{
    for (int p = 0; p < connector->pinCount(); ++p) {
        Pin &pin = connector->pins[p];
        if (paint) {
            pin.pinLabel = QStringLiteral("K%1").arg(p + 1);
            pin.drawShape = p % 3 + 1;
            // Shapes cycle 1, 2, 3 along the connector, and only shape 3 gets a number, the pin's
            // zero-based index: 2, 5, 8 and so on.
            pin.drawNumber = p % 3 == 2 ? p : 0;
        } else {
            pin.pinLabel = labels ? QStringLiteral("A%1").arg(p + 1) : QString::number(p + 1);
        }
    }
}

Connector makeConnector(const Size &size, int index, int firstBit)
{
    Connector connector;
    connector.name = QStringLiteral("X%1").arg(index + 1);
    // Even indexes are inputs, so the Paint connectors (1 and 5) are outputs and those with A
    // labels (2 and 6) are inputs.
    connector.isInput = index % 2 == 0;
    connector.isPaint = index % 4 == 1;
    for (int p = 0; p < bitPins(size); ++p)
        connector.pins.append(bitPin(firstBit + p));
    if (hasFixedPins(size))
        connector.pins << fixedPin(555) << fixedPin(558) << fixedPin(556);
    // Labels come last because they number the whole pin list, fixed pins included.
    labelPins(connector.isPaint, index % 4 == 2, &connector);
    return connector;
}

Board makeBoard(const Size &size, int index)
{
    Board board;
    board.name = boardName(index);
    // The division comes first, so an odd connector count gives the extra one to the inputs: 3
    // connectors make 2 inputs and 1 output.
    board.inputCount = (size.connectors + 1) / 2 * bitPins(size);
    board.outputCount = size.connectors / 2 * bitPins(size);
    // Inputs and outputs count their bits separately. With 37 bit pins, X1 and X2 both start at
    // bit 0 and X3 continues the inputs at bit 37.
    int nextBit[2] = { 0, 0 };
    for (int c = 0; c < size.connectors; ++c) {
        int &next = nextBit[c % 2];
        board.connectors.append(makeConnector(size, c, next));
        next += bitPins(size);
    }
    return board;
}

bool writeText(const QString &path, const QStringList &lines, QString *error)
{
    return LineFile::writeLines(path, lines, error);
}

// One filled signal table: every pin named uniquely across the project.
void fillTable(int boardIndex, SignalTable *table)
{
    for (int c = 0; c < table->connectorCount(); ++c) {
        for (int r = 0; r < table->connector(c).pinCount(); ++r) {
            if (table->pin(c, r).isFixed())
                continue;
            // Board, connector and pin numbers together make the name unique: pin 5 of connector 2
            // on the third board is S0003_2_05.
            table->setSignal(c, r,
                             QStringLiteral("S%1_%2_%3")
                                     .arg(boardIndex + 1, 4, 10, QLatin1Char('0'))
                                     .arg(c + 1)
                                     .arg(r + 1, 2, 10, QLatin1Char('0')));
            table->setAuxText(c, r, QStringLiteral("A%1").arg(r + 1));
            table->setComment(c, r, QStringLiteral("провод %1, жгут %2").arg(r + 1).arg(c + 1));
        }
    }
}

// Three quarters of the boards sit in the rack, the rest (at least one when
// there are two boards or more) on the CAN bus.
int rackBoards(const Size &size)
{
    // 200 boards split 150 to 50, and 3 split 2 to 1, since 3 / 4 is 0 and qMax raises it to 1.
    return size.boards < 2 ? size.boards : size.boards - qMax(1, size.boards / 4);
}

bool writeTables(const QString &dir, const Size &size, const BoardLibrary &library, QVector<BoardRow> *rack,
                 QVector<BoardRow> *can, QString *error)
{
    const int rackCount = rackBoards(size);
    for (int i = 0; i < size.boards; ++i) {
        // writeProject() puts min(boards, 16) types in the library, so the remainder names one
        // that was written.
        const Board *board = library.findBoard(boardName(i % kProjectTypes));
        SignalTable table;
        table.buildFromBoard(board);
        const bool inRack = i < rackCount;
        // Rack boards sit 16 addresses apart: 0x300, 0x310 and so on. A CAN board's table gets 0
        // and its row an empty address.
        const int address = inRack ? 0x300 + 0x10 * i : 0;
        table.setBaseAddress(address);
        fillTable(i, &table);
        const QString path =
                QDir(dir).absoluteFilePath(QStringLiteral("st/board-%1.st").arg(i + 1, 4, 10, QLatin1Char('0')));
        if (!SignalTableFile::write(path, table, error))
            return false;
        // The row repeats the table's base address in upper-case hex without a prefix: 3A0 for a
        // rack board at index 10.
        const BoardRow row{ board->name, path, inRack ? QString::number(address, 16).toUpper() : QString() };
        (inRack ? rack : can)->append(row);
    }
    return true;
}

QStringList signalFile(const QString &prefix, const QString &inDriver, int inBits, const QString &outDriver,
                       int outBits, const QString &comment)
{
    // A line looks like TokarIn000=PULT_in,0,кнопка. Each direction counts from 0, and an empty
    // comment still leaves the last comma.
    QStringList lines;
    for (int b = 0; b < inBits; ++b)
        lines << QStringLiteral("%1In%2=%3,%4,%5")
                         .arg(prefix)
                         .arg(b, 3, 10, QLatin1Char('0'))
                         .arg(inDriver)
                         .arg(b)
                         .arg(comment);
    for (int b = 0; b < outBits; ++b)
        lines << QStringLiteral("%1Out%2=%3,%4,%5")
                         .arg(prefix)
                         .arg(b, 3, 10, QLatin1Char('0'))
                         .arg(outDriver)
                         .arg(b)
                         .arg(comment);
    return lines;
}

bool writeSignalFiles(const QDir &dir, QString *error)
{
    return writeText(dir.absoluteFilePath("tokar.txt"),
                     signalFile("Tokar", "PULT_in", 320, "PULT_out", 64, QStringLiteral("кнопка")), error)
            && writeText(dir.absoluteFilePath("bosch.txt"),
                         signalFile("Bosch", "PULT_in", 320, "PULT_out", 64, QStringLiteral("клавиша")), error)
            && writeText(dir.absoluteFilePath("sys.txt"), signalFile("Sys", "SYS_in", 256, "SYS_out", 592, QString()),
                         error);
}

// The command line's settings file is plain INI text: a value is the rest of
// its line, so the paths are written as they are, in UTF-8.
bool writeSettings(const QDir &dir, QString *error)
{
    const QStringList lines = {
        QStringLiteral("[TMainForm]"),
        QStringLiteral("PlataFileName=") + dir.absoluteFilePath("boards.pl"),
        QStringLiteral("PultTokarFileName=") + dir.absoluteFilePath("tokar.txt"),
        QStringLiteral("PultBoshFileName=") + dir.absoluteFilePath("bosch.txt"),
        QStringLiteral("SysFileName=") + dir.absoluteFilePath("sys.txt"),
    };
    // writeBytes() keeps the UTF-8 bytes, where writeLines() would use the program's code page.
    // join() puts line ends only between lines, so the last one is added here.
    return LineFile::writeBytes(dir.absoluteFilePath("settings.ini"),
                                (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(), error);
}

} // namespace

QStringList libraryLines(const Size &size)
{
    QVector<Board> boards;
    for (int i = 0; i < size.boards; ++i)
        boards.append(makeBoard(size, i));
    return BoardLibraryWriter::compose(boards);
}

bool writeLibrary(const QString &path, const Size &size, QString *error)
{
    return writeText(path, libraryLines(size), error);
}

bool writeProject(const QString &dirPath, const Size &size, QString *error)
{
    QDir dir(dirPath);
    // mkpath() also creates dirPath itself when it is missing, so this comes before any file is
    // written.
    if (!dir.mkpath(QStringLiteral("st"))) {
        *error = dirPath + QStringLiteral(": не удаётся создать папку");
        return false;
    }
    // Only the copy is capped: 200 boards still get 200 tables but share 16 types, while 5 boards
    // get 5.
    Size librarySize = size;
    librarySize.boards = qMin(size.boards, kProjectTypes);
    const QString libraryPath = dir.absoluteFilePath(QStringLiteral("boards.pl"));
    // The library is read back from the file just written, so the tables are built from what a
    // reader of boards.pl gets.
    BoardLibrary library;
    if (!writeLibrary(libraryPath, librarySize, error) || !BoardLibrary::load(libraryPath, &library, error))
        return false;

    QVector<BoardRow> rack, can;
    if (!writeTables(dirPath, size, library, &rack, &can, error))
        return false;
    Project project;
    // A single board makes a rack-only project: a CAN grid must not be empty.
    project.newProject(
            can.isEmpty() ? Project::RackOnly : Project::RackAndCan,
            SensorGroups{ { { SensorKind::Optical, 2 }, { SensorKind::Vtm, 1 }, { SensorKind::Selsyn, 1 } } },
            PanelKind::Lathe);
    project.setRows(Project::RackGrid, rack);
    project.setRows(Project::CanGrid, can);
    return ProjectFile::write(dir.absoluteFilePath(QStringLiteral("project.prk")), &project,
                              QStringLiteral("Станок %1").arg(size.boards), error)
            && writeSignalFiles(dir, error) && writeSettings(dir, error);
}

} // namespace Generator
