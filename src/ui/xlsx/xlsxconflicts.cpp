/*
 * Finds the cells where an import would replace unsaved typing. For each board of the preview that
 * is open and modified, find() reads the saved file again and compares its text with the window's,
 * cell by cell. Where they differ, it records the file's, the window's and the workbook's text
 * together for the user to judge.
 */
#include "ui/xlsx/xlsxconflicts.h"

#include "core/board/boardlibrary.h"
#include "core/diff/tablesource.h"
#include "core/xlsx/xlsximport.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/tabledocument.h"

namespace XlsxConflicts {

namespace {

// There is no default case, so a compiler can warn when a new field is not named here; a value
// outside the enum gives an empty string.
QString fieldName(SignalTable::PinField field)
{
    switch (field) {
    case SignalTable::PinField::Signal:
        return QStringLiteral("сигнал");
    case SignalTable::PinField::AuxText:
        return QStringLiteral("второй текст");
    case SignalTable::PinField::Comment:
        return QStringLiteral("комментарий");
    }
    return QString();
}

} // namespace

QVector<XlsxConflict> find(const DocumentManager &documents, const XlsxImportPreview &preview)
{
    QVector<XlsxConflict> conflicts;
    // Takes the place of the board library while none is loaded. Declared before files, so it is
    // destroyed after it.
    const BoardLibrary noLibrary;
    LibraryTableSource files(documents.boardLibrary() ? *documents.boardLibrary() : noLibrary);
    for (const XlsxBoardImport &board : preview.boards) {
        const TableDocument *open = documents.documentOf(board.fileName);
        // A table that is not open or not modified has no unsaved typing to lose.
        if (!open || !open->isModified())
            continue;
        const SignalTable *window = open->table();
        QString problem;
        const std::unique_ptr<SignalTable> saved = files.read(board.fileName, &problem);
        for (const XlsxCellEdit &edit : board.edits) {
            // The preview took its old texts from the window.
            const QString windowText = window->pinText(edit.connector, edit.pin, edit.field);
            // The table in the window may have grown since it was saved: with 2 connectors in the
            // file, an edit at connector index 2 has no saved cell. It then counts as a conflict
            // with an empty file text.
            const bool savedHasCell = saved && edit.connector < saved->connectors().size()
                    && edit.pin < saved->connector(edit.connector).pins.size();
            const QString fileText = savedHasCell ? saved->pinText(edit.connector, edit.pin, edit.field) : QString();
            // File "A", window "A", workbook "B" is a plain change and is skipped; with "C" in the
            // window it is reported as A, C, B.
            if (savedHasCell && fileText == windowText)
                continue;
            // The edit's positions are not checked against the window's table, so the preview must
            // match that table's present layout.
            const Connector &connector = window->connector(edit.connector);
            conflicts.append(
                    { board.fileName,
                      QStringLiteral("%1/%2: %3")
                              .arg(connector.name, connector.pins.at(edit.pin).pinLabel, fieldName(edit.field)),
                      fileText, windowText, edit.newText });
        }
    }
    return conflicts;
}

} // namespace XlsxConflicts
