/*
 * Turns CSV text into a list of cell changes for one connector, and later carries that list out.
 * previewText detects the separator, splits the text and gives the header and then each further
 * record to a PreviewBuilder, which collects changes and problems in a local result; preview puts
 * reading and decoding a file in front of this. The table is only read until apply, which may run
 * after further edits and so checks each change against the table again.
 */
#include "core/csv/csvimport.h"

#include "core/doc/signaltable.h"
#include "core/doc/signaltablefile.h"
#include "core/text/inputfile.h"
#include "core/text/linefile.h"

#include <QFile>
#include <QHash>

#include <algorithm>

namespace CsvImport {

namespace {

using CsvExport::Column;

// The columns an import may change. The label column is left out, as it only serves to find the
// pin.
const Column kTextColumns[] = { CsvExport::SignalColumn, CsvExport::AuxTextColumn, CsvExport::CommentColumn };

// The comment is the last field of a pin line, so "@" is fine there; a line
// break or a character outside the code page is not.
QString textOf(const Pin &pin, Column column)
{
    switch (column) {
    case CsvExport::SignalColumn:
        return pin.signal;
    case CsvExport::AuxTextColumn:
        return pin.auxText;
    case CsvExport::CommentColumn:
        return pin.comment;
    default:
        return QString();
    }
}

bool isBlankRecord(const QStringList &fields)
{
    return std::all_of(fields.begin(), fields.end(), [](const QString &field) { return field.isEmpty(); });
}

// Compares the rows of one file with one connector.
class PreviewBuilder
{
public:
    PreviewBuilder(const SignalTable &table, int connector, const QString &fileName, CsvImportPreview *preview)
        : m_connector(table.connector(connector)),
          m_fileName(fileName),
          m_preview(preview)
    {
        // Pins are appended in connector order, which is what pairs the k-th row of a label with
        // the k-th pin that has it.
        for (int pin = 0; pin < m_connector.pinCount(); ++pin)
            m_pinsByLabel[m_connector.pins.at(pin).pinLabel.trimmed()].append(pin);
    }

    // Finds the columns in the header record; false when there is no label column.
    bool readHeader(const QStringList &header)
    {
        for (int i = 0; i < header.size(); ++i) {
            const QString name = header.at(i).trimmed();
            for (int column = 0; column < CsvExport::ColumnCount; ++column) {
                // The first header cell with a name wins: with "Сигнал" in cells 1 and 3 the index
                // stays 1 and cell 3 is ignored.
                if (m_columns[column] < 0
                    && name.compare(CsvExport::columnName(Column(column)), Qt::CaseInsensitive) == 0)
                    m_columns[column] = i;
            }
        }
        return m_columns[CsvExport::LabelColumn] >= 0;
    }

    void readRow(const CsvText::Record &record)
    {
        // Skipped before the label is looked up, as an empty label would be reported as unknown or
        // use up a pin that has no label.
        if (isBlankRecord(record.fields))
            return;
        const QString label = field(record, CsvExport::LabelColumn).trimmed();
        const QVector<int> pins = m_pinsByLabel.value(label);
        // Counted even when the row is refused further down, so that the next row still reaches
        // its own pin. With pins 3 and 7 both labelled "A1", the first two "A1" rows get
        // occurrences 0 and 1, thus pins 3 and 7; a third gets 2 and is reported.
        const int occurrence = m_used[label]++;
        if (occurrence >= pins.size()) {
            problem(record.line,
                    pins.isEmpty() ? QStringLiteral("контакта \"%1\" нет в разъёме %2").arg(label, m_connector.name)
                                   : QStringLiteral("контакт \"%1\" встречается чаще, чем в разъёме %2")
                                             .arg(label, m_connector.name));
            return;
        }
        // A row is taken whole or not at all: half of a refused row (say its
        // empty comment beside a refused signal) would wipe what the pin has.
        const int pin = pins.at(occurrence);
        QVector<CsvCellChange> changes;
        QStringList refusals;
        for (const Column column : kTextColumns) {
            // A column the header or a short row lacks must not reach readCell: field() gives an
            // empty text for it, which would be taken as a request to clear the cell.
            if (m_columns[column] >= 0 && m_columns[column] < record.fields.size())
                readCell(record, pin, column, &changes, &refusals);
        }
        if (refusals.isEmpty()) {
            m_preview->changes += changes;
            return;
        }
        // Each refused cell gives a problem line of its own, so a row with two bad cells is listed
        // twice under the same line number.
        for (const QString &refusal : refusals)
            problem(record.line, refusal + QStringLiteral(" Строка не применена."));
    }

private:
    QString field(const CsvText::Record &record, Column column) const
    {
        const int index = m_columns[column];
        return index >= 0 && index < record.fields.size() ? record.fields.at(index) : QString();
    }

    // Compares one cell with its pin and adds at most one entry, either to changes or to refusals;
    // readRow decides whether the changes count.
    void readCell(const CsvText::Record &record, int pinIndex, Column column, QVector<CsvCellChange> *changes,
                  QStringList *refusals)
    {
        const Pin &pin = m_connector.pins.at(pinIndex);
        const QString text = field(record, column);
        const QString old = textOf(pin, column);
        // Tested before the rules below, so that a cell left as it was is never refused, whatever
        // it holds.
        if (text == old)
            return;
        const QString where =
                QStringLiteral("контакт %1, столбец \"%2\": ").arg(pin.pinLabel, CsvExport::columnName(column));
        if (pin.isFixed() && column == CsvExport::SignalColumn) {
            // Spreadsheets may trim the blanks of a fixed label; that is no change.
            if (text.trimmed() != old.trimmed())
                refusals->append(where + QStringLiteral("сигнал постоянной цепи не меняется."));
            return;
        }
        // The auxiliary text is the one field of a fixed pin that gets past this point to the
        // ordinary text check.
        if (pin.isFixed() && column == CsvExport::CommentColumn) {
            refusals->append(where + QStringLiteral("у постоянной цепи нет комментария."));
            return;
        }
        const QString why = column == CsvExport::CommentColumn ? SignalTableFile::commentProblem(text)
                                                               : SignalTableFile::pinTextProblem(text);
        if (!why.isEmpty()) {
            refusals->append(where + why);
            return;
        }
        // The old text goes along so that apply can tell whether the cell was edited since. The
        // line is where the record starts, even if the cell stands after a quoted line break.
        changes->append({ pinIndex, pin.pinLabel, column, old, text, record.line });
    }

    void problem(int line, const QString &message)
    {
        m_preview->problems.append(QStringLiteral("%1:%2: %3").arg(m_fileName, QString::number(line), message));
    }

    // Refers into the caller's table, which must outlive the builder and stay unedited while it
    // works.
    const Connector &m_connector;
    QString m_fileName;
    CsvImportPreview *m_preview;
    // Field index of each column within a record, -1 when the header lacks it. Every column needs
    // its own -1 here: one left out would start at 0 and point to the first field.
    int m_columns[CsvExport::ColumnCount] = { -1, -1, -1, -1 };
    QHash<QString, QVector<int>> m_pinsByLabel;
    // How many rows with this label have been read so far.
    QHash<QString, int> m_used;
};

} // namespace

bool previewText(const QString &text, const QString &fileName, const SignalTable &table, int connector,
                 CsvImportPreview *preview, QString *error)
{
    // Filled locally and copied out only on success, which keeps the caller's preview untouched on
    // an error.
    CsvImportPreview result;
    result.fileName = fileName;
    result.connector = connector;
    result.separator = CsvText::detectSeparator(text);
    QVector<CsvText::Record> records;
    if (!CsvText::parse(text, result.separator, fileName, &records, error))
        return false;
    PreviewBuilder builder(table, connector, fileName, &result);
    if (records.isEmpty() || !builder.readHeader(records.first().fields)) {
        *error = QStringLiteral("%1:%2: в первой строке нет столбца \"%3\"")
                         .arg(fileName, QString::number(records.isEmpty() ? 1 : records.first().line),
                              CsvExport::columnName(CsvExport::LabelColumn));
        return false;
    }
    for (int i = 1; i < records.size(); ++i)
        builder.readRow(records.at(i));
    *preview = result;
    return true;
}

bool preview(const QString &path, const SignalTable &table, int connector, CsvImportPreview *preview, QString *error)
{
    QByteArray bytes;
    if (!InputFile::read(path, &bytes, error))
        return false;
    CsvText::Encoding encoding;
    const QString text = CsvText::decode(bytes, &encoding);
    if (!previewText(text, path, table, connector, preview, error))
        return false;
    // Set last, because previewText replaces the whole preview and leaves the encoding at its
    // default.
    preview->encoding = encoding;
    return true;
}

int apply(SignalTable *table, const CsvImportPreview &preview)
{
    const int connector = preview.connector;
    // A preview that was never filled has connector -1 and changes nothing.
    if (connector < 0 || connector >= table->connectorCount())
        return 0;
    const int pinCount = table->connector(connector).pinCount();
    int applied = 0;
    for (const CsvCellChange &change : preview.changes) {
        if (change.pin < 0 || change.pin >= pinCount)
            continue;
        const Pin &pin = table->pin(connector, change.pin);
        // The label test catches a pin row that now belongs to another contact, and the last one
        // repeats readCell's rule for fixed pins. Each cell is judged alone, so a row can be
        // applied in part if one of its cells was edited after the preview.
        if (pin.pinLabel != change.pinLabel || textOf(pin, change.column) != change.oldText
            || (pin.isFixed() && change.column != CsvExport::AuxTextColumn))
            continue;
        if (change.column == CsvExport::SignalColumn)
            table->setSignal(connector, change.pin, change.newText);
        else if (change.column == CsvExport::AuxTextColumn)
            table->setAuxText(connector, change.pin, change.newText);
        else
            table->setComment(connector, change.pin, change.newText);
        ++applied;
    }
    return applied;
}

} // namespace CsvImport
