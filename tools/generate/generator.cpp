#include "generator.h"

#include "board/boardlibrary.h"
#include "doc/signaltable.h"
#include "doc/signaltablefile.h"
#include "project/project.h"
#include "project/projectfile.h"
#include "text/linefile.h"

#include <QDir>

namespace Generator {

namespace {

const int kProjectTypes = 16;

QString boardName(int index)
{
    return QStringLiteral("B%1").arg(index + 1, 4, 10, QLatin1Char('0'));
}

bool hasFixedPins(const Size &size)
{
    return size.pins >= 4;
}

int bitPins(const Size &size)
{
    return hasFixedPins(size) ? size.pins - 3 : size.pins;
}

QString pinLine(const Size &size, int firstBit)
{
    QString line;
    for (int p = 0; p < bitPins(size); ++p) {
        const int bit = firstBit + p;
        line += QStringLiteral("%1~%2;").arg(bit / 8).arg(bit % 8);
    }
    if (hasFixedPins(size))
        line += QStringLiteral("555~0;558~0;556~0;");
    return line;
}

QString labelLine(const Size &size, bool paint)
{
    QString line;
    for (int p = 0; p < size.pins; ++p) {
        if (paint)
            line += QStringLiteral("K%1~%2~%3;").arg(p + 1).arg(p % 3 + 1).arg(p % 3 == 2 ? p : 0);
        else
            line += QStringLiteral("A%1@").arg(p + 1);
    }
    return line;
}

void appendBoard(const Size &size, int index, QStringList *lines)
{
    const int inputs = (size.connectors + 1) / 2;
    const int outputs = size.connectors / 2;
    *lines << boardName(index) << QStringLiteral("%1;0").arg(inputs * bitPins(size))
           << QStringLiteral("%1;0").arg(outputs * bitPins(size)) << QString::number(size.connectors);
    int nextBit[2] = { 0, 0 };
    for (int c = 0; c < size.connectors; ++c) {
        const bool input = c % 2 == 0;
        const bool paint = c % 4 == 1;
        const bool labels = c % 4 == 2;
        const QString direction = input ? QStringLiteral("input") : QStringLiteral("output");
        *lines << QStringLiteral("%1 X%2").arg(size.pins).arg(c + 1)
               << (paint            ? direction + QStringLiteral(" Paint")
                           : labels ? direction + QStringLiteral(" labels")
                                    : direction)
               << pinLine(size, nextBit[input ? 0 : 1]);
        if (paint || labels)
            *lines << labelLine(size, paint);
        nextBit[input ? 0 : 1] += bitPins(size);
    }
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
    return size.boards < 2 ? size.boards : size.boards - qMax(1, size.boards / 4);
}

bool writeTables(const QString &dir, const Size &size, const BoardLibrary &library, QVector<BoardRow> *rack,
                 QVector<BoardRow> *can, QString *error)
{
    const int rackCount = rackBoards(size);
    for (int i = 0; i < size.boards; ++i) {
        const Board *board = library.FindBoard(boardName(i % kProjectTypes));
        SignalTable table;
        table.BuildFromBoard(board);
        const bool inRack = i < rackCount;
        const int address = inRack ? 0x300 + 0x10 * i : 0;
        table.SetBaseAddress(address);
        fillTable(i, &table);
        const QString path =
                QDir(dir).absoluteFilePath(QStringLiteral("st/board-%1.st").arg(i + 1, 4, 10, QLatin1Char('0')));
        if (!SignalTableFile::write(path, &table, error))
            return false;
        const BoardRow row{ board->name, path, inRack ? QString::number(address, 16).toUpper() : QString() };
        (inRack ? rack : can)->append(row);
    }
    return true;
}

QStringList signalFile(const QString &prefix, const QString &inDriver, int inBits, const QString &outDriver,
                       int outBits, const QString &comment)
{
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
    return LineFile::writeBytes(dir.absoluteFilePath("settings.ini"),
                                (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(), error);
}

} // namespace

QStringList libraryLines(const Size &size)
{
    QStringList lines{ QString::number(size.boards) };
    for (int i = 0; i < size.boards; ++i)
        appendBoard(size, i, &lines);
    return lines;
}

bool writeLibrary(const QString &path, const Size &size, QString *error)
{
    return writeText(path, libraryLines(size), error);
}

bool writeProject(const QString &dirPath, const Size &size, QString *error)
{
    QDir dir(dirPath);
    if (!dir.mkpath(QStringLiteral("st"))) {
        *error = dirPath + QStringLiteral(": не удаётся создать папку");
        return false;
    }
    Size librarySize = size;
    librarySize.boards = qMin(size.boards, kProjectTypes);
    const QString libraryPath = dir.absoluteFilePath(QStringLiteral("boards.pl"));
    BoardLibrary library;
    if (!writeLibrary(libraryPath, librarySize, error) || !BoardLibrary::load(libraryPath, &library, error))
        return false;

    QVector<BoardRow> rack, can;
    if (!writeTables(dirPath, size, library, &rack, &can, error))
        return false;
    Project project;
    // A single board makes a rack-only project: a CAN grid must not be empty.
    project.NewProject(can.isEmpty() ? Project::RackOnly : Project::RackAndCan,
                       SensorGroups{ { { 1, 2 }, { 2, 1 }, { 3, 1 } } }, 1);
    project.setRows(Project::RackGrid, rack);
    project.setRows(Project::CanGrid, can);
    return ProjectFile::write(dir.absoluteFilePath(QStringLiteral("project.prk")), &project,
                              QStringLiteral("Станок %1").arg(size.boards), error)
            && writeSignalFiles(dir, error) && writeSettings(dir, error);
}

} // namespace Generator
