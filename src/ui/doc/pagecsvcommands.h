#pragma once

class DocumentUndo;
class QWidget;
class SignalTable;

// "Экспорт страницы в CSV..." and "Импорт страницы из CSV..." of a document
// window's popup: one connector page as a spreadsheet file (";" separated,
// code page 1251). The file dialogs start in the document's folder.
namespace PageCsvCommands {

// Asks for a file and writes page of document into it.
void exportPage(QWidget *parent, const SignalTable &document, int page);

// Asks for a file, shows what it would change in page and, when the
// preview is accepted, changes it as one undo step.
void importPage(QWidget *parent, SignalTable *document, DocumentUndo &undo, int page);

} // namespace PageCsvCommands
