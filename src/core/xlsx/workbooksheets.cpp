/*
 * Lays out the project sheet and the board sheets by handing cells to a WorkbookWriter, which
 * holds the current sheet between calls. Both entry points open their sheet with addSheet() and
 * return at once when it is refused; the writer keeps the reason for its commit(). Cells go out
 * from the top row down and left to right, the order the writer asks for. The style given to a
 * cell decides whether it stays open to changes once the sheet is protected.
 */
#include "core/xlsx/workbooksheets.h"

#include "core/doc/signaltable.h"
#include "core/project/project.h"
#include "core/xlsx/workbookwriter.h"

#include <iterator>

namespace WorkbookSheets {

namespace {

using Style = WorkbookWriter::Style;

// Rows 0 and 1. The number is both the row of the first pin and the count of frozen rows, so the
// two move together if a heading row is added.
constexpr int kHeaderRows = 2;

// The fixed test comes first, so a fixed pin shows its signal whatever carriesBit() says. Byte 3,
// bit 5 gives "3.5".
QString bitText(const Pin &pin)
{
    if (pin.isFixed())
        return pin.signal;
    return pin.carriesBit() ? QStringLiteral("%1.%2").arg(pin.byteNo).arg(pin.bitNo) : QString();
}

void writeIdentification(WorkbookWriter &writer, const QString &fileName, const SignalTable &table)
{
    // Labels and values alternate from A1 to F1; a base address of 44032 becomes "AC00", without a
    // prefix.
    const QString cells[] = { QStringLiteral("Плата"), table.boardName(),
                              QStringLiteral("Файл"),  fileName,
                              QStringLiteral("Адрес"), QString::number(table.baseAddress(), 16).toUpper() };
    for (int column = 0; column < int(std::size(cells)); ++column)
        writer.write(0, column, cells[column], Style::Information);
}

void writePin(WorkbookWriter &writer, int row, const QString &connector, const Pin &pin)
{
    // A fixed pin shows its label; it has no comment the table could keep.
    const Style text = pin.isFixed() ? Style::Information : Style::Editable;
    writer.write(row, 0, connector, Style::Editable);
    writer.write(row, 1, pin.pinLabel, Style::Editable);
    writer.write(row, 2, pin.signal, text);
    writer.write(row, 3, pin.auxText, Style::Editable);
    writer.write(row, 4, pin.comment, text);
    writer.write(row, 5, bitText(pin), Style::Information);
}

QString kindName(int kind)
{
    switch (kind) {
    case Project::RackOnly:
        return QStringLiteral("Стойка");
    case Project::CanOnly:
        return QStringLiteral("CAN");
    case Project::RackAndCan:
        return QStringLiteral("Стойка и CAN");
    default:
        return QString::number(kind);
    }
}

// With both grids in one project the grid has to tell the places apart; the other kinds use the
// project's own location name.
QString gridLocation(const Project &project, Project::Grid grid)
{
    if (project.projectKind() != Project::RackAndCan)
        return project.locationName();
    return grid == Project::RackGrid ? QStringLiteral("STOJK") : QStringLiteral("CAN");
}

} // namespace

void writeBoardSheet(WorkbookWriter &writer, const QString &sheetName, const QString &fileName,
                     const SignalTable &table)
{
    if (!writer.addSheet(sheetName))
        return;
    writeIdentification(writer, fileName, table);
    const QString headers[] = { QStringLiteral("Разъём"),  QStringLiteral("Контакт"),     QStringLiteral("Сигнал"),
                                QStringLiteral("Текст 2"), QStringLiteral("Комментарий"), QStringLiteral("Бит") };
    for (int column = 0; column < int(std::size(headers)); ++column)
        writer.write(1, column, headers[column], Style::Header);
    // One counter runs through the connectors without gaps: with two of 40 pins, the first takes
    // rows 2 to 41 and the second 42 to 81.
    int row = kHeaderRows;
    for (const Connector &connector : table.connectors()) {
        for (const Pin &pin : connector.pins)
            writePin(writer, row++, connector.name, pin);
    }
    writer.freezeRows(kHeaderRows);
    writer.protectSheet();
}

void writeProjectSheet(WorkbookWriter &writer, const Project &project)
{
    if (!writer.addSheet(kProjectSheetName))
        return;
    writer.write(0, 0, QStringLiteral("Станок"), Style::Header);
    writer.write(0, 1, project.machineName(), Style::Information);
    writer.write(1, 0, QStringLiteral("Тип проекта"), Style::Header);
    writer.write(1, 1, kindName(project.projectKind()), Style::Information);
    const QString headers[] = { QStringLiteral("Плата"), QStringLiteral("Файл"), QStringLiteral("Адрес"),
                                QStringLiteral("Размещение") };
    // Row 2 stays empty above the table. The counter is raised before each board, so the first one
    // lands in row 4 and the CAN boards follow the rack boards directly.
    int row = 3;
    for (int column = 0; column < int(std::size(headers)); ++column)
        writer.write(row, column, headers[column], Style::Header);
    for (const Project::Grid grid : { Project::RackGrid, Project::CanGrid }) {
        if (grid == Project::CanGrid && !project.hasCanGrid())
            break;
        const QString location = gridLocation(project, grid);
        for (const BoardRow &board : project.rows(grid)) {
            ++row;
            const QString cells[] = { board.boardName, board.fileName, board.address, location };
            for (int column = 0; column < int(std::size(cells)); ++column)
                writer.write(row, column, cells[column], Style::Information);
        }
    }
    writer.protectSheet();
}

} // namespace WorkbookSheets
