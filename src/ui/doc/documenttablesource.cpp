/*
 * Finds a signal table by file name, first among the open documents, as a copy, and otherwise in
 * the file itself; failure gives null and a text in problem.
 */
#include "ui/doc/documenttablesource.h"

#include "core/doc/signaltable.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/tabledocument.h"

std::unique_ptr<SignalTable> DocumentTableSource::read(const QString &fileName, QString *problem)
{
    if (const TableDocument *open = m_documents.documentOf(fileName)) {
        auto copy = std::make_unique<SignalTable>();
        copy->adoptContent(*open->table());
        return copy;
    }
    if (!m_documents.boardLibrary()) {
        *problem = QStringLiteral("%1: не загружена библиотека плат").arg(fileName);
        return nullptr;
    }
    return LibraryTableSource(*m_documents.boardLibrary()).read(fileName, problem);
}
