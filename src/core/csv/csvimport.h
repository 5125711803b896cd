#pragma once

#include "core/csv/csvexport.h"
#include "core/csv/csvtext.h"

#include <QString>
#include <QStringList>
#include <QVector>

class SignalTable;

// One cell that an import would change.
struct CsvCellChange
{
    int pin = -1; // pin row in the connector, from 0
    QString pinLabel;
    CsvExport::Column column = CsvExport::SignalColumn; // SignalColumn, AuxTextColumn or CommentColumn
    QString oldText;
    QString newText;
    int line = 0; // the CSV line it comes from
};

// What importing a CSV file into one connector would do: the cell changes
// to confirm, and the rows and texts that are left out, each as a line
// "FILE:LINE: message".
struct CsvImportPreview
{
    QString fileName;
    int connector = -1;
    CsvText::Encoding encoding = CsvText::Encoding::Cp1251; // as detected
    QChar separator = QLatin1Char(';');                     // as detected
    QVector<CsvCellChange> changes;
    QStringList problems;
};

// Reading a spreadsheet file back into one connector of a document, in two
// steps: the preview lists every change, the window shows it, and apply
// makes them all at once.
//
//   CsvImportPreview preview;
//   QString error;
//   if (!CsvImport::preview(path, *table, connector, &preview, &error))
//       ...show error...
//   else if (...the user accepts preview.changes, seeing preview.problems...)
//       CsvImport::apply(table, preview);
//
// The file is code page 1251 or UTF-8 (with or without the byte order mark)
// and separated by ";", "," or tab, all detected. Its first row names the
// columns (CsvExport::columnName, letter case and blanks around ignored; any
// order; unknown columns ignored); the "Контакт" column is required, the
// others are changed only when present. Each following row is matched to a
// pin by its label (blanks around ignored; the k-th row with a label goes to
// the k-th pin with it). Rows with every field empty are skipped.
//
// Left out, and reported: rows whose label the connector does not have (or
// has fewer times); a signal or comment for a fixed pin that differs from
// what it has (a fixed pin keeps its label, and the file keeps no comment
// for it); texts the signal table file cannot hold ("@" in a signal or
// auxiliary text, line breaks, characters outside code page 1251). A field
// that a short row lacks changes nothing. Texts are taken as they are,
// blanks included.
namespace CsvImport {

// Reads path and compares it with the connector (an index into the
// table's connectors, which must exist). Returns false, with *error naming
// the file (and line), when the file cannot be read, a quote is never
// closed or the header has no "Контакт" column; *preview is then left alone.
bool preview(const QString &path, const SignalTable &table, int connector, CsvImportPreview *preview, QString *error);

// The same for text already decoded; fileName only labels the messages.
bool previewText(const QString &text, const QString &fileName, const SignalTable &table, int connector,
                 CsvImportPreview *preview, QString *error);

// Makes the changes through the table's setters, which tell the open
// document of each (its undo history). A change whose cell no longer holds its
// old text (the table was edited after the preview) is skipped. Returns the
// number of cells changed.
int apply(SignalTable *table, const CsvImportPreview &preview);

} // namespace CsvImport
