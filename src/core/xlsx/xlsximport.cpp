/*
 * Turns the board sheets of a workbook into pin text edits for the tables of a project, and
 * records a refusal for what does not fit. PreviewBuilder takes the sheets one by one: it finds
 * the project row a sheet names, reads that row's table and hands both to SheetImport, which
 * matches sheet rows to pins. The edits are first made on a copy of the table, and the copies feed
 * the comparison and the search for duplicate signals. Those two look across boards, so finish()
 * has to follow the last add(). apply() is a separate later step that writes one board's edits
 * into a table the caller supplies.
 */
#include "core/xlsx/xlsximport.h"

#include "core/book/exportsteps.h"
#include "core/btb/exportboard.h"
#include "core/btb/inifile.h"
#include "core/diff/pindiff.h"
#include "core/diff/tablecomparison.h"
#include "core/diff/tablesource.h"
#include "core/doc/signaltablefile.h"
#include "core/project/project.h"
#include "core/text/fileidentity.h"
#include "core/xlsx/workbook.h"
#include "core/xlsx/workbookreader.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>
#include <utility>

QString XlsxRefusal::text() const
{
    // All three values go into one arg() call, so a "%2" inside a sheet name or a reason stays
    // plain text and is not filled by the next value.
    return QStringLiteral("Лист \"%1\", %2: %3").arg(sheet, cell, reason);
}

namespace XlsxImport {

namespace {

using Field = SignalTable::PinField;

const int kHeaderSearchRows = 10;
// The most characters a spreadsheet cell holds: a longer text comes from
// no spreadsheet.
const int kMaxCellText = 32767;
// Columns count from zero here, so A is 0, B is 1 and D is 3; row numbers count from one.
const int kTypeColumn = 1; // B1
const int kFileColumn = 3; // D1

// The header texts of the board sheets.
enum Column { ConnectorColumn, LabelColumn, SignalColumn, AuxTextColumn, CommentColumn, ColumnCount };
// Both arrays are indexed by Column and must keep its order.
const char *const kColumnNames[ColumnCount] = { "Разъём", "Контакт", "Сигнал", "Текст 2", "Комментарий" };
// The first two entries just fill the places of the connector and label columns; readTexts() looks
// up the other three.
const Field kFieldOfColumn[ColumnCount] = { Field::Signal, Field::Signal, Field::Signal, Field::AuxText,
                                            Field::Comment };

// Header texts as people retype them: any case, blanks around, "е" for "ё".
QString headerKey(const QString &text)
{
    // Lower case comes first, so that "Ё" has become "ё" when the replacement runs: " РАЗЪЕМ " and
    // "Разъём" both give "разъем".
    return text.trimmed().toLower().replace(QChar(u'ё'), QChar(u'е'));
}

bool isDigits(const QString &text)
{
    // Without this an empty label would pass the loop untouched and count as a number.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        // QChar::isDigit() also accepts decimal digits of other scripts; the bound of 127 leaves 0
        // to 9, so the text can be compared by value.
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    }
    return true;
}

// A project row that a sheet may name.
struct RowRef
{
    // The position in the project's own grid, not in the filtered list, because the comparison's
    // ChangePlace needs it.
    int grid = 0;
    int row = 0;
    BoardRow board;
};

// The order of the result matters twice: add() takes the first row with a matching file name, and
// flagDuplicates() decides by it which of two equal signals is the later.
QVector<RowRef> projectRows(const Project &project)
{
    QVector<RowRef> rows;
    const int grids = project.hasCanGrid() ? 2 : 1;
    for (int grid = 0; grid < grids; ++grid) {
        const QVector<BoardRow> &list = project.rows(Project::Grid(grid));
        for (int i = 0; i < list.size(); ++i) {
            // Rows without a file are left out, but i still counts them, so the stored row stays
            // the project's row index.
            if (!list.at(i).fileName.isEmpty())
                rows.append({ grid, i, list.at(i) });
        }
    }
    return rows;
}

// The pins of one table by connector name and label.
class PinIndex
{
public:
    // Names and labels are trimmed here and again in the lookups, so blanks around them do not
    // matter on either side.
    explicit PinIndex(const SignalTable &table)
    {
        for (int c = 0; c < table.connectorCount(); ++c) {
            const Connector &connector = table.connector(c);
            m_connectors.insert(connector.name.trimmed(), c);
            // This list has one entry per pin, in pin order, so a position in it is the pin index
            // that pin() returns.
            QStringList &labels = m_pins[c];
            QHash<QString, int> &first = m_firstPins[c];
            labels.reserve(connector.pinCount());
            for (int p = 0; p < connector.pinCount(); ++p) {
                labels.append(connector.pins.at(p).pinLabel.trimmed());
                if (!first.contains(labels.last())) // the first pin of a label wins
                    first.insert(labels.last(), p);
            }
        }
    }

    int connector(const QString &name) const { return m_connectors.value(name.trimmed(), -1); }

    // The pin of a connector with this label; a number finds the one label
    // of digits that has its value. -1 when none (or no single one) does.
    int pin(int connector, const QString &label) const
    {
        const QString wanted = label.trimmed();
        // An exact label wins over a numeric match: with labels "1" and "01", a sheet's "01" finds
        // the second pin although both have the value 1.
        const int exact = m_firstPins.value(connector).value(wanted, -1);
        if (exact >= 0 || !isDigits(wanted))
            return exact;
        // Compares by value when a spreadsheet has dropped leading zeros. With labels "01" and
        // "02", "1" has no exact match, equals the value of "01" and gives pin 0.
        const QStringList &labels = m_pins.value(connector);
        int found = -1;
        for (int p = 0; p < labels.size(); ++p) {
            if (isDigits(labels.at(p)) && labels.at(p).toLongLong() == wanted.toLongLong()) {
                // A second label of the same value makes the number ambiguous: with "01" and
                // "001", "1" finds no pin, so the row is refused instead of changing a guessed
                // one.
                if (found >= 0)
                    return -1;
                found = p;
            }
        }
        return found;
    }

private:
    QHash<QString, int> m_connectors;
    QHash<int, QStringList> m_pins;
    QHash<int, QHash<QString, int>> m_firstPins; // label -> its first pin
};

// Reads one sheet against one table. The table is not touched; results go to the caller's board
// and refusal list, which must outlive the object. The header columns and the pins already seen
// belong to that sheet, so each sheet needs a new object.
class SheetImport
{
public:
    SheetImport(const Worksheet &sheet, const SignalTable &table, XlsxBoardImport *board,
                QVector<XlsxRefusal> *refusals)
        : m_sheet(sheet),
          m_table(table),
          m_index(table),
          m_board(board),
          m_refusals(refusals)
    {
    }

    void run()
    {
        int header = -1;
        // The limit applies to the row's number in the sheet, not to its index: with stored rows
        // 1, 4 and 12, the first two are tried and the loop ends at 12. This relies on the rows
        // being in ascending order.
        for (int i = 0; i < m_sheet.rows.size() && m_sheet.rows.at(i).number <= kHeaderSearchRows; ++i) {
            if (readHeader(m_sheet.rows.at(i))) {
                header = i;
                break;
            }
        }
        if (header < 0) {
            refuseSheet(QStringLiteral("A1"),
                        QStringLiteral("нет строки заголовков со столбцами \"Контакт\" и "
                                       "\"Сигнал\" в первых %1 строках")
                                .arg(kHeaderSearchRows));
            return;
        }
        // readHeader() accepts a row without this column, so that a sheet lacking just the
        // connector header gets its own message, not the one about a missing header row.
        if (m_columns[ConnectorColumn] < 0) {
            refuseSheet(cellAddress(0, m_sheet.rows.at(header).number), QStringLiteral("нет столбца \"Разъём\""));
            return;
        }
        for (int i = header + 1; i < m_sheet.rows.size(); ++i)
            readRow(m_sheet.rows.at(i));
    }

private:
    bool readHeader(const WorkbookRow &row)
    {
        // The columns are gathered locally and copied to the members once the row qualifies, so a
        // rejected row leaves no column numbers behind.
        int columns[ColumnCount];
        for (int c = 0; c < ColumnCount; ++c) {
            columns[c] = -1;
            const QString name = headerKey(QString::fromUtf8(kColumnNames[c]));
            for (const WorkbookCell &cell : row.cells) {
                if (headerKey(cell.text) == name) {
                    columns[c] = cell.column;
                    // Of two cells with the same header text, the first in the row is used.
                    break;
                }
            }
        }
        if (columns[LabelColumn] < 0 || columns[SignalColumn] < 0)
            return false;
        std::copy(columns, columns + ColumnCount, m_columns);
        return true;
    }

    // The column must have been found in the header; callers check that, or pass one that run()
    // requires.
    QString address(const WorkbookRow &row, Column column) const { return cellAddress(m_columns[column], row.number); }

    void readRow(const WorkbookRow &row)
    {
        bool blank = true;
        for (int c = 0; c < ColumnCount; ++c) {
            const WorkbookCell *cell = m_columns[c] >= 0 ? row.cell(m_columns[c]) : nullptr;
            // A formula without a value counts as content, or a row holding nothing else would be
            // skipped without a refusal. Cells under unrecognised headers are not looked at, so a
            // note beside the table does not make a row count as filled.
            if (cell && (!cell->text.isEmpty() || cell->isUncalculated))
                blank = false;
        }
        if (blank)
            return;
        // Its text is unknown, not empty: taking it as empty would wipe the pin.
        for (int c = 0; c < ColumnCount; ++c) {
            // Covers the connector and label columns as well, and must come before any text of the
            // row is used. The first such cell is reported and ends the row.
            const WorkbookCell *cell = m_columns[c] >= 0 ? row.cell(m_columns[c]) : nullptr;
            if (cell && cell->isUncalculated) {
                refuse(address(row, Column(c)), QStringLiteral("формула без вычисленного значения"));
                return;
            }
        }
        const QString connectorName = row.text(m_columns[ConnectorColumn]);
        const QString label = row.text(m_columns[LabelColumn]);
        const int connector = m_index.connector(connectorName);
        if (connector < 0) {
            refuse(address(row, ConnectorColumn),
                   connectorName.trimmed().isEmpty()
                           ? QStringLiteral("не указан разъём")
                           : QStringLiteral("у платы %1 нет разъёма \"%2\"").arg(m_table.boardName(), connectorName));
            return;
        }
        const int pin = m_index.pin(connector, label);
        if (pin < 0) {
            refuse(address(row, LabelColumn),
                   QStringLiteral("у разъёма %1 платы %2 нет контакта \"%3\"")
                           .arg(m_table.connector(connector).name, m_table.boardName(), label));
            return;
        }
        // Packs both indexes into one number, the connector in the upper 32 bits: connector 2, pin
        // 5 gives 2 * 4294967296 + 5 = 8589934597. The pin is known not to be negative here; a
        // negative one would overwrite the upper half with sign bits.
        const qint64 key = qint64(connector) << 32 | pin;
        if (m_seen.contains(key)) {
            refuse(address(row, LabelColumn),
                   QStringLiteral("контакт %1/%2 уже указан в строке %3")
                           .arg(m_table.connector(connector).name, m_table.pin(connector, pin).pinLabel.trimmed())
                           .arg(m_seen.value(key)));
            return;
        }
        // The pin is claimed before its texts are checked, so even a row refused for its texts
        // keeps a later row from naming the same pin. Rows labelled "1" and "01" that lead to one
        // pin collide here too.
        m_seen.insert(key, row.number);
        readTexts(row, connector, pin);
    }

    // A row is taken whole or not at all: half of a refused row (its empty
    // comment beside a refused signal) would wipe what the pin has.
    void readTexts(const WorkbookRow &row, int connector, int pinIndex)
    {
        const Pin &pin = m_table.pin(connector, pinIndex);
        QVector<XlsxCellEdit> edits;
        bool refused = false;
        // The loop goes on after a refusal, so the user sees every bad cell of the row at once.
        for (const Column column : { SignalColumn, AuxTextColumn, CommentColumn }) {
            // A missing column and a missing cell differ: without the column the field keeps its
            // text, while an absent cell under a present header is read as empty text, which asks
            // for the pin's text to be cleared.
            if (m_columns[column] < 0)
                continue;
            const WorkbookCell *cell = row.cell(m_columns[column]);
            const QString text = cell ? cell->text : QString();
            const Field field = kFieldOfColumn[column];
            const QString old = m_table.pinText(connector, pinIndex, field);
            const QString why = problemOf(pin, cell, field, old, text);
            if (!why.isEmpty()) {
                refuse(address(row, column), why);
                refused = true;
            } else if (text != old && (!pin.isFixed() || field == Field::AuxText)) {
                // A fixed pin's label and comment stay; only its second text is the user's.
                edits.append({ connector, pinIndex, field, old, text });
            }
        }
        // Appended in one go, and only here, so the board's list holds no part of a refused row.
        if (!refused)
            m_board->edits += edits;
    }

    // Returns why the text cannot be taken, or an empty string if nothing speaks against it. The
    // order of the checks matters, since the first that applies decides. An empty result does not
    // yet mean an edit: readTexts() still drops unchanged texts and differences in blanks on a
    // fixed signal.
    static QString problemOf(const Pin &pin, const WorkbookCell *cell, Field field, const QString &old,
                             const QString &text)
    {
        // Comes before the comparison with the old text, so a formula error is refused even if the
        // pin's text happens to read the same.
        if (cell && cell->isError)
            return QStringLiteral("ошибка в формуле: %1").arg(text);
        // An unchanged text passes before any limit is applied, so a text the table already holds
        // cannot get its row refused by the checks below.
        if (text == old)
            return QString();
        if (text.size() > kMaxCellText)
            return QStringLiteral("в ячейке %1 знаков, а Excel вмещает не больше %2")
                    .arg(text.size())
                    .arg(kMaxCellText);
        // Names the first offending character with its code padded to four hex digits and its
        // position counted from one: a tab as the fourth character reads U+0009, position 4.
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            // line breaks have a message of their own below
            if ((c.unicode() < 0x20 && c != QLatin1Char('\r') && c != QLatin1Char('\n')) || c.unicode() == 0x7f)
                return QStringLiteral("управляющий символ U+%1 в позиции %2 не может стоять в тексте")
                        .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')))
                        .arg(i + 1);
        }
        // Blanks around a fixed signal are forgiven: the result is empty, and readTexts() makes no
        // edit for it.
        if (pin.isFixed() && field == Field::Signal)
            return text.trimmed() == old.trimmed()
                    ? QString()
                    : QStringLiteral("сигнал постоянной цепи \"%1\" не меняется").arg(old.trimmed());
        if (pin.isFixed() && field == Field::Comment)
            return QStringLiteral("у постоянной цепи нет комментария");
        // The signal table file sets the remaining rules, one set for comments and one shared by
        // the signal and the second text.
        return field == Field::Comment ? SignalTableFile::commentProblem(text) : SignalTableFile::pinTextProblem(text);
    }

    void refuse(const QString &cell, const QString &reason)
    {
        m_refusals->append({ m_sheet.name, cell, reason, false });
    }

    // For a header problem: run() returns right after it, so such a sheet yields no edits.
    void refuseSheet(const QString &cell, const QString &reason)
    {
        m_refusals->append({ m_sheet.name, cell, reason + QStringLiteral("; лист не принят"), true });
    }

    const Worksheet &m_sheet;
    const SignalTable &m_table;
    // Holds indexes into m_table, so the connectors and pins of that table must not change while
    // the sheet is read.
    PinIndex m_index;
    XlsxBoardImport *m_board;
    QVector<XlsxRefusal> *m_refusals;
    // -1 marks a column that the header row does not have.
    int m_columns[ColumnCount] = { -1, -1, -1, -1, -1 };
    QHash<qint64, int> m_seen; // connector and pin -> the row that named it
};

QString identityCell(const Worksheet &sheet, int column)
{
    // The first stored row need not be row 1. If the sheet starts lower, the result is empty and
    // the missing file name gets the sheet refused, instead of a cell from another row being taken
    // for it.
    return !sheet.rows.isEmpty() && sheet.rows.first().number == 1 ? sheet.rows.first().text(column).trimmed()
                                                                   : QString();
}

// Used by PreviewBuilder for sheets rejected before a SheetImport exists for them.
void refuseSheet(QVector<XlsxRefusal> *refusals, const Worksheet &sheet, const QString &cell, const QString &reason)
{
    refusals->append({ sheet.name, cell, reason + QStringLiteral("; лист не принят"), true });
}

// A bit pin of the project after the import, named as the check names it.
struct NamedPin
{
    QString name;
    QString place;  // "плата PLX (a.st), разъём X1, контакт 01"
    int board = -1; // the import's board, or -1 for a table it leaves alone
    int connector = -1;
    int pin = -1;
};

// Asks whether the import itself gave this pin its signal, as opposed to the table having had it
// before.
bool setsSignal(const XlsxBoardImport &board, int connector, int pin)
{
    return std::any_of(board.edits.begin(), board.edits.end(), [&](const XlsxCellEdit &edit) {
        return edit.field == Field::Signal && edit.connector == connector && edit.pin == pin;
    });
}

// Flags each signal set by the import whose key another bit pin of the
// project has afterwards, with the keys and the walk of the project check;
// of two set signals with one key only the later is flagged, as the check
// would. after[i] is the table of boards[i] with its edits made.
void flagDuplicates(const QVector<RowRef> &rows, TableSource &tables,
                    const QVector<std::shared_ptr<SignalTable>> &after, XlsxImportPreview *preview)
{
    QHash<QString, int> imported; // file -> board of the import
    bool setsSignals = false;
    for (int i = 0; i < preview->boards.size(); ++i) {
        imported.insert(preview->boards.at(i).fileName, i);
        for (const XlsxCellEdit &edit : preview->boards.at(i).edits)
            setsSignals = setsSignals || (edit.field == Field::Signal && !edit.newText.trimmed().isEmpty());
    }
    // Clearing signals cannot create a duplicate, so without a new non-empty signal the reading of
    // all the project's tables is saved.
    if (!setsSignals)
        return;
    QHash<QString, QVector<NamedPin>> pinsOfKey; // in the check's order
    QSet<QString> files;
    for (const RowRef &row : rows) {
        const QString &file = row.board.fileName;
        if (files.contains(file))
            continue; // the check leaves a second row of a file out
        files.insert(file);
        const int board = imported.value(file, -1);
        // An imported board is seen with its edits made. A signal cleared on one pin and set on
        // another is therefore found once and not reported against its old place.
        std::shared_ptr<SignalTable> table = board >= 0 ? after.at(board) : nullptr;
        if (!table) {
            QString ignored; // the check says why a table cannot be read
            table = tables.read(file, &ignored);
            if (!table)
                continue;
        }
        for (int c = 0; c < table->connectorCount(); ++c) {
            const Connector &connector = table->connector(c);
            for (int p = 0; p < connector.pinCount(); ++p) {
                const Pin &pin = connector.pins.at(p);
                const QString name = BtbNames::bitName(pin.signal);
                // Pins left out here cannot be the duplicate of anything; a set signal among them
                // finds no entry of its own in the second pass.
                if (!pin.carriesBit() || name.isEmpty() || !BtbNames::isSafeBitName(name))
                    continue;
                // A pin without a label is named by its position, counted from one.
                const QString label = pin.pinLabel.isEmpty() ? QString::number(p + 1) : pin.pinLabel;
                // Names that fold to the same key share a list, while each entry keeps its own
                // spelling for the message.
                pinsOfKey[IniFile::fold(name)].append({ name,
                                                        QStringLiteral("плата %1 (%2), разъём %3, контакт %4")
                                                                .arg(row.board.boardName, file, connector.name, label),
                                                        board, c, p });
            }
        }
    }
    // A second pass is needed because the other pin may be on a board that comes later in the
    // walk; the lists have to be complete first.
    for (int i = 0; i < preview->boards.size(); ++i) {
        XlsxBoardImport &board = preview->boards[i];
        for (const XlsxCellEdit &edit : board.edits) {
            if (edit.field != Field::Signal)
                continue;
            const QVector<NamedPin> same = pinsOfKey.value(IniFile::fold(BtbNames::bitName(edit.newText)));
            const auto self = std::find_if(same.begin(), same.end(), [&](const NamedPin &pin) {
                return pin.board == i && pin.connector == edit.connector && pin.pin == edit.pin;
            });
            // The pin is not in the list if its signal was cleared or left out above, and a list
            // of one means that the name is unique.
            if (self == same.end() || same.size() < 2)
                continue;
            // The partner is the first pin of the list, or the second if this pin is the first.
            // For pins P0 and P1, both set by the import, P0 is skipped below and P1 reports P0;
            // if P1 was there before, P0 reports it.
            const NamedPin &other = self == same.begin() ? same.at(1) : same.first();
            // The later of two set signals reports the pair.
            if (self == same.begin() && other.board >= 0
                && setsSignal(preview->boards.at(other.board), other.connector, other.pin))
                continue;
            // Adds the other pin's spelling when it differs, since the two names match by key and
            // need not look alike.
            const QString spelt = other.name == self->name ? QString() : QStringLiteral(" как \"%1\"").arg(other.name);
            board.duplicates.append(QStringLiteral("%1: сигнал \"%2\" уже есть%3: %4")
                                            .arg(self->place, self->name, spelt, other.place));
        }
    }
}

// Unlike apply(), this does not check the old texts: the table is a fresh copy of the one the
// edits were made from.
void applyEdits(SignalTable *table, const QVector<XlsxCellEdit> &edits)
{
    for (const XlsxCellEdit &edit : edits)
        table->setPinText(edit.connector, edit.pin, edit.field, edit.newText);
}

QString shown(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("(пусто)") : text;
}

QString changeLine(const Change &change)
{
    const QString at = change.place.pinPath();
    const QString fromTo = shown(change.before) + QStringLiteral(" → ") + shown(change.after);
    const bool added = change.kind == Change::Kind::Added;
    const bool removed = change.kind == Change::Kind::Removed;
    // Handled before the subject, because a move has two places and needs a line of its own form.
    if (change.kind == Change::Kind::Moved)
        return QStringLiteral("перенесён %1: %2 → %3").arg(change.before, change.place.path(), change.to.path());
    switch (change.subject) {
    case Change::Subject::Signal:
        return added      ? QStringLiteral("%1: добавлен %2").arg(at, change.after)
                : removed ? QStringLiteral("%1: удалён %2").arg(at, change.before)
                          : QStringLiteral("%1: %2").arg(at, fromTo);
    case Change::Subject::AuxText:
        return QStringLiteral("%1: второй текст: %2").arg(at, fromTo);
    case Change::Subject::Comment:
        return QStringLiteral("%1: комментарий: %2").arg(at, fromTo);
    default:
        return QStringLiteral("%1: %2").arg(at, fromTo);
    }
}

// The preview built a sheet at a time, so that a sheet can be dropped as
// soon as it is compared.
class PreviewBuilder
{
public:
    // The project's rows are copied, so the builder works on the list as it was here; tables is
    // held by reference and must outlive it.
    PreviewBuilder(const QString &fileName, const Project &project, TableSource &tables)
        : m_rows(projectRows(project)),
          m_tables(tables)
    {
        m_result.fileName = fileName;
    }

    void add(const Worksheet &sheet)
    {
        // The project sheet and empty sheets are passed over without a refusal.
        if (sheet.name == QStringLiteral("Проект") || sheet.rows.isEmpty())
            return;
        const QString file = identityCell(sheet, kFileColumn);
        const QString type = identityCell(sheet, kTypeColumn);
        const auto row = std::find_if(m_rows.begin(), m_rows.end(),
                                      [&](const RowRef &candidate) { return candidate.board.fileName == file; });
        if (file.isEmpty() || row == m_rows.end()) {
            refuseSheet(&m_result.refusals, sheet, QStringLiteral("D1"),
                        file.isEmpty() ? QStringLiteral("лист не относится ни к одной плате проекта")
                                       : QStringLiteral("в проекте нет платы с файлом \"%1\"").arg(file));
            return;
        }
        // Guards against a sheet whose file name was changed or copied: its board type must match
        // the project row's exactly, letter case included.
        if (type != row->board.boardName) {
            refuseSheet(&m_result.refusals, sheet, QStringLiteral("B1"),
                        QStringLiteral("плата \"%1\", а в проекте у файла %2 плата \"%3\"")
                                .arg(type, file, row->board.boardName));
            return;
        }
        // By the file itself: two rows may reach one table through a link or
        // by another spelling, and each sheet's changes would be written over
        // the table as it was, the second losing the first.
        const QString key = FileIdentity::key(file);
        if (const auto earlier = m_sheetOfFile.constFind(key); earlier != m_sheetOfFile.cend()) {
            const auto &[earlierFile, earlierSheet] = *earlier;
            refuseSheet(&m_result.refusals, sheet, QStringLiteral("D1"),
                        earlierFile == file
                                ? QStringLiteral("файл %1 уже прочитан с листа \"%2\"").arg(file, earlierSheet)
                                : QStringLiteral("файл %1 - тот же файл, что %2, уже прочитанный с листа \"%3\"")
                                          .arg(file, earlierFile, earlierSheet));
            return;
        }
        // Recorded once the sheet has matched its row but before the table is read. A second sheet
        // for the file is thus refused even if this one yields no edits, while a sheet refused
        // above does not block a later one.
        m_sheetOfFile.insert(key, { file, sheet.name });
        QString problem;
        std::unique_ptr<SignalTable> before = m_tables.read(file, &problem);
        // The earlier check compared the sheet with the project row; this one compares it with the
        // table itself, whose board name may differ from the row's.
        if (!before || before->boardName() != type) {
            refuseSheet(&m_result.refusals, sheet, QStringLiteral("D1"),
                        before ? QStringLiteral("таблица %1 другой платы: \"%2\"").arg(file, before->boardName())
                               : problem);
            return;
        }
        XlsxBoardImport board{ sheet.name, file, type, {}, {} };
        SheetImport(sheet, *before, &board, &m_result.refusals).run();
        // A board without edits is not added, which lets hasChanges() go by the list of boards
        // alone; refusals from the sheet are kept.
        if (board.edits.isEmpty())
            return;
        // The edits go to a copy because the comparison below needs the table in both states, and
        // flagDuplicates() needs the edited one later.
        auto edited = std::make_shared<SignalTable>();
        edited->adoptContent(*before);
        applyEdits(edited.get(), board.edits);
        ChangePlace place;
        place.board = file;
        place.grid = row->grid;
        place.gridRow = row->row;
        QVector<Change> ignored; // texts only: the header and address stay as they are
        // The section number is the index the board gets in the append below, 0 for the first, so
        // the comparison has to come before the append.
        TableComparison::compare(*before, *edited, place, m_result.boards.size(), &ignored, &m_pins);
        m_result.boards.append(board);
        // Grows together with m_result.boards: flagDuplicates() expects the table at index i to
        // belong to board i.
        m_after.append(edited);
    }

    XlsxImportPreview finish()
    {
        flagDuplicates(m_rows, m_tables, m_after, &m_result);
        // One section per board. The pin differences of all boards are resolved in one call, and
        // section i goes back to board i.
        QVector<QVector<Change>> sections(m_result.boards.size());
        resolvePinDiffs(m_pins, &sections);
        for (int i = 0; i < sections.size(); ++i)
            m_result.boards[i].changes = sections.at(i);
        return m_result;
    }

private:
    const QVector<RowRef> m_rows;
    TableSource &m_tables;
    XlsxImportPreview m_result;
    QHash<QString, std::pair<QString, QString>> m_sheetOfFile; // file identity -> the file and sheet that read it
    QVector<PinDiff> m_pins;
    QVector<std::shared_ptr<SignalTable>> m_after; // of each board of the import, its edits made
};

} // namespace

XlsxImportPreview preview(const Workbook &workbook, const QString &fileName, const Project &project,
                          TableSource &tables, ExportSteps *steps)
{
    PreviewBuilder builder(fileName, project, tables);
    for (const Worksheet &sheet : workbook.sheets) {
        // Asked before each sheet. After a cancel finish() still runs, so the sheets already added
        // get their changes and duplicates.
        if (steps && !steps->step())
            break;
        builder.add(sheet);
    }
    return builder.finish();
}

bool preview(const QString &path, const Project &project, TableSource &tables, XlsxImportPreview *result,
             QString *error, ExportSteps *steps)
{
    // A step per sheet as it is read, and one for the whole at the end; a
    // cancel leaves the sheets still to come unread and *result untouched.
    PreviewBuilder builder(path, project, tables);
    bool stopped = false;
    const auto add = [&](Worksheet &&sheet) {
        // Once set, stopped stays set and step() is not called again. The callback cannot tell the
        // reader to stop, so the sheets that still arrive are dropped here.
        stopped = stopped || (steps && !steps->step());
        if (!stopped)
            builder.add(sheet);
    };
    // A read error is reported even if the user has cancelled by then.
    if (!WorkbookReader::read(path, add, error))
        return false;
    // A cancel also returns true, so a caller that passes steps must ask them whether *result was
    // filled.
    if (stopped || (steps && !steps->step()))
        return true;
    *result = builder.finish();
    return true;
}

int apply(SignalTable *table, const XlsxBoardImport &board)
{
    int applied = 0;
    for (const XlsxCellEdit &edit : board.edits) {
        // The indexes are checked before any access, in this order, as the table may have lost
        // connectors or pins since the preview. Each edit stands alone: if the signal was retyped
        // meanwhile, the comment from the same sheet row is still written.
        if (edit.connector < 0 || edit.connector >= table->connectorCount() || edit.pin < 0
            || edit.pin >= table->connector(edit.connector).pinCount()
            || table->pinText(edit.connector, edit.pin, edit.field) != edit.oldText)
            continue;
        table->setPinText(edit.connector, edit.pin, edit.field, edit.newText);
        ++applied;
    }
    return applied;
}

QStringList describe(const XlsxImportPreview &preview)
{
    QStringList lines;
    for (const XlsxBoardImport &board : preview.boards) {
        lines.append(QStringLiteral("Плата %1 (%2), лист \"%3\":").arg(board.fileName, board.boardName, board.sheet));
        for (const Change &change : board.changes)
            lines.append(QStringLiteral("  ") + changeLine(change));
        for (const QString &duplicate : board.duplicates)
            lines.append(QStringLiteral("  ") + duplicate);
    }
    // Refusals of all sheets come together after the boards, in the order they were found; each
    // line names its own sheet.
    if (!preview.refusals.isEmpty()) {
        lines.append(QStringLiteral("Не принято:"));
        for (const XlsxRefusal &refusal : preview.refusals)
            lines.append(QStringLiteral("  ") + refusal.text());
    }
    // Reached with no lines only if there is neither a board nor a refusal; a workbook whose
    // sheets were all refused shows the refusals instead.
    if (lines.isEmpty())
        lines.append(QStringLiteral("Изменений нет."));
    return lines;
}

} // namespace XlsxImport
