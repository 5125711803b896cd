/*
 * Turns the parts of a Comparison into Russian report lines. writeText() goes through the changes
 * in the order given, puts a heading before each run of one board, and then lists sheets, table
 * entries and notes. changeLine() picks the project or the board wording by whether the place
 * names a board; the small helpers keep empty texts visible and the arrow uniform.
 */
#include "core/diff/changereport.h"

namespace ChangeReport {

namespace {

const QString kArrow = QStringLiteral(" → ");

// An empty text would leave one end of the arrow bare: a signal cleared from IN1 reads "IN1 →
// (пусто)".
QString shown(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("(пусто)") : text;
}

QString fromTo(const Change &change)
{
    return shown(change.before) + kArrow + shown(change.after);
}

// Any grid but 0 reads as CAN, so the caller has to deal with -1 first.
QString gridName(int grid)
{
    return grid == 0 ? QStringLiteral("стойка") : QStringLiteral("CAN");
}

} // namespace

QString boardHeading(const ChangePlace &place)
{
    if (place.grid < 0)
        return QStringLiteral("Плата %1:").arg(place.board);
    // Rows count from 0 in the data and from 1 in the report: gridRow 4 is shown as строка 5.
    return QStringLiteral("Плата %1 (%2, строка %3):").arg(place.board, gridName(place.grid)).arg(place.gridRow + 1);
}

namespace {

QString projectLine(const Change &change)
{
    switch (change.subject) {
    case Change::Subject::MachineName:
        return QStringLiteral("название станка: ") + fromTo(change);
    case Change::Subject::ProjectKind:
        return QStringLiteral("тип проекта: ") + fromTo(change);
    default:
        // Group index 0 is printed as 1. The number is filled in before the texts are joined on,
        // so a percent sign in them is not taken for a placeholder.
        return QStringLiteral("датчики, группа %1: ").arg(change.place.pin + 1) + fromTo(change);
    }
}

QString boardLine(const Change &change)
{
    const QString at = change.place.pinPath();
    // These kinds fix the wording whatever the subject is; Added, Removed and Changed go on to the
    // switch by subject.
    switch (change.kind) {
    case Change::Kind::Unreadable:
        return QStringLiteral("не сравнивается: ") + change.message;
    case Change::Kind::OtherBoardType:
        return QStringLiteral("другой тип платы: %1, таблицы не сравниваются").arg(fromTo(change));
    case Change::Kind::Moved:
        // The heading names only the board the signal left, so both ends are given as full paths
        // with their boards.
        return QStringLiteral("перенесён %1: %2%3%4").arg(change.before, change.place.path(), kArrow, change.to.path());
    case Change::Kind::Renamed:
        return QStringLiteral("файл переименован (таблица та же): ") + fromTo(change);
    default:
        break;
    }
    const bool added = change.kind == Change::Kind::Added;
    const bool removed = change.kind == Change::Kind::Removed;
    switch (change.subject) {
    case Change::Subject::Board:
        // A Board change must be Added or Removed by this point: any other kind would read as
        // removed.
        return added ? QStringLiteral("плата добавлена: ") + change.after
                     : QStringLiteral("плата удалена: ") + change.before;
    case Change::Subject::BoardType:
        return QStringLiteral("тип платы: ") + fromTo(change);
    case Change::Subject::FileName:
        return QStringLiteral("файл: ") + fromTo(change);
    case Change::Subject::Address:
        return QStringLiteral("адрес: ") + fromTo(change);
    case Change::Subject::Location:
        return QStringLiteral("место: ") + fromTo(change);
    case Change::Subject::BaseAddress:
        return QStringLiteral("базовый адрес: ") + fromTo(change);
    case Change::Subject::Connector:
        return added      ? QStringLiteral("%1: разъём добавлен (%2)").arg(at, change.after)
                : removed ? QStringLiteral("%1: разъём удалён (%2)").arg(at, change.before)
                          : QStringLiteral("%1: разъём: %2").arg(at, fromTo(change));
    case Change::Subject::Signal:
        return added      ? QStringLiteral("%1: добавлен %2").arg(at, change.after)
                : removed ? QStringLiteral("%1: удалён %2").arg(at, change.before)
                          : QStringLiteral("%1: %2").arg(at, fromTo(change));
    case Change::Subject::AuxText:
        return QStringLiteral("%1: второй текст: %2").arg(at, fromTo(change));
    case Change::Subject::Comment:
        return QStringLiteral("%1: комментарий: %2").arg(at, fromTo(change));
    default:
        return fromTo(change);
    }
}

} // namespace

QString changeLine(const Change &change)
{
    return change.place.board.isEmpty() ? projectLine(change) : boardLine(change);
}

namespace {

QString sheetKind(SheetChange::Kind kind)
{
    switch (kind) {
    case SheetChange::Kind::Added:
        return QStringLiteral("новый лист");
    case SheetChange::Kind::Removed:
        return QStringLiteral("лист больше не нужен");
    case SheetChange::Kind::Changed:
        break;
    }
    return QStringLiteral("изменён");
}

} // namespace

QString sheetLine(const SheetChange &sheet)
{
    // Page 0 stands for an unknown page, so that part is left out instead of printing a 0.
    return sheet.place.board + QStringLiteral(", разъём ") + sheet.place.connectorName
            + (sheet.page > 0 ? QStringLiteral(", стр. %1").arg(sheet.page) : QString()) + QStringLiteral(": ")
            + sheetKind(sheet.kind);
}

QString btbLine(const BtbEntryChange &entry)
{
    const QString key = QStringLiteral("[%1] %2: ").arg(entry.section, entry.key);
    if (!entry.hadBefore)
        return key + QStringLiteral("добавлена: ") + entry.after;
    if (!entry.hasAfter)
        return key + QStringLiteral("удалена (была: %1)").arg(entry.before);
    return key + entry.before + kArrow + entry.after;
}

void writeText(const Comparison &comparison, QTextStream &out)
{
    // The rest still runs when nothing changed, so notes are printed even after this line.
    if (comparison.isSame())
        out << "Различий нет." << Qt::endl;
    const ChangePlace *board = nullptr;
    for (const Change &change : comparison.changes) {
        if (change.place.board.isEmpty()) {
            out << changeLine(change) << Qt::endl;
            continue;
        }
        // Board, grid and row together identify a board: the same file in two rows gets two
        // headings. Only the previous board is remembered, so the changes of one board must stand
        // together or its heading would repeat.
        if (!board || board->board != change.place.board || board->grid != change.place.grid
            || board->gridRow != change.place.gridRow)
            out << boardHeading(change.place) << Qt::endl;
        board = &change.place;
        out << "  " << changeLine(change) << Qt::endl;
    }
    if (!comparison.sheets.isEmpty()) {
        out << "Листы для перепечатки:" << Qt::endl;
        for (const SheetChange &sheet : comparison.sheets)
            out << "  " << sheetLine(sheet) << Qt::endl;
    }
    if (!comparison.btbEntries.isEmpty()) {
        out << "Записи .btb, которые изменятся:" << Qt::endl;
        for (const BtbEntryChange &entry : comparison.btbEntries)
            out << "  " << btbLine(entry) << Qt::endl;
    }
    for (const QString &note : comparison.notes)
        out << "Замечание: " << note << Qt::endl;
}

} // namespace ChangeReport
