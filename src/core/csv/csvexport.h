#pragma once

#include "core/csv/csvtext.h"

#include <QString>
#include <QStringList>
#include <QVector>

class SignalTable;

// A connector table of a signal table document as a spreadsheet file: a
// header row, then one row per pin in pin order with its label, signal,
// auxiliary text and comment. The signal of a fixed pin is its fixed label.
namespace CsvExport {

// The column headers, in the order of the columns. The import finds its
// columns by these names.
enum Column { LabelColumn = 0, SignalColumn, AuxTextColumn, CommentColumn, ColumnCount };
QString columnName(Column column);

struct Options
{
    QChar separator = QLatin1Char(';'); // what Russian spreadsheet programs expect
    CsvText::Encoding encoding = CsvText::Encoding::Cp1251;
};

// The header and the pin rows of one connector (index into the table's
// connectors, which must exist).
QVector<QStringList> records(const SignalTable &table, int connector);

// Writes the connector's rows to path, atomically. On failure the file on
// disk is left as it was and *error names the file (and, for a text that
// code page 1251 cannot hold, the character).
bool write(const QString &path, const SignalTable &table, int connector, const Options &options, QString *error);

} // namespace CsvExport
