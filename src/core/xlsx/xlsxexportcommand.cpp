/*
 * Exports a project, or a single board table, to an .xlsx workbook. start() checks that each
 * board's document can be had and fills m_files and m_locations with one entry per board; run()
 * reads both by the same index, so it has to follow a successful start(). exportDocument() uses
 * neither list and writes one board sheet without the project sheet.
 */
#include "core/xlsx/xlsxexportcommand.h"

#include "core/common/documentsource.h"
#include "core/common/userprompt.h"
#include "core/doc/signaltable.h"
#include "core/project/project.h"
#include "core/text/outputpath.h"
#include "core/xlsx/sheetnames.h"
#include "core/xlsx/workbooksheets.h"
#include "core/xlsx/workbookwriter.h"

#include <QFileInfo>

XlsxExportCommand::XlsxExportCommand(Project &project, DocumentSource &documents, UserPrompt &prompt)
    : m_project(project),
      m_documents(documents),
      m_prompt(prompt)
{
}

bool XlsxExportCommand::start()
{
    // Cleared first and filled after the last check, so a failed start leaves both lists empty and
    // no boards of an earlier one behind.
    m_files.clear();
    m_locations.clear();
    const BoardWalk walk = m_project.boardWalk(&m_prompt);
    if (walk.isEmpty()) {
        m_prompt.showMessage(QStringLiteral("Для экспорта неоходимы имена файлов для всех плат в проекте!"));
        return false;
    }
    // Every document is had before anything is written, so that a missing
    // one stops the command before it starts.
    for (const BoardPlacement &placement : walk) {
        if (!m_documents.documentForFile(placement.fileName))
            return false;
    }
    for (const BoardPlacement &placement : walk) {
        m_files.append(placement.fileName);
        m_locations.append(placement.locationName);
    }
    return true;
}

bool XlsxExportCommand::run(const QString &targetPath, const QStringList &inputFiles, QString *error)
{
    if (!checkOutputPath(targetPath, inputFiles, error))
        return false;
    WorkbookWriter writer(targetPath);
    SheetNames names;
    // Reserved before any board is named, so that no board sheet takes the name of the project
    // sheet.
    names.reserve(WorkbookSheets::kProjectSheetName);
    WorkbookSheets::writeProjectSheet(writer, m_project);
    for (int i = 0; i < m_files.size(); ++i) {
        // Asked again rather than kept: a source may hold one document at a
        // time.
        const SignalTable *table = m_documents.documentForFile(m_files.at(i));
        if (!table) {
            *error = QStringLiteral("%1: документ платы недоступен, экспорт прерван").arg(m_files.at(i));
            // Leaving here destroys the writer before commit(), so the target stays as it was.
            return false;
        }
        const QString sheet = names.add(m_locations.at(i) + QLatin1Char(' ') + table->boardName());
        WorkbookSheets::writeBoardSheet(writer, sheet, m_files.at(i), *table);
    }
    // A sheet refused on the way is reported here, as the functions that write sheets return
    // nothing.
    return writer.commit(error);
}

bool XlsxExportCommand::exportDocument(const SignalTable &table, const QString &targetPath,
                                       const QStringList &inputFiles, QString *error)
{
    if (!checkOutputPath(targetPath, inputFiles, error))
        return false;
    WorkbookWriter writer(targetPath);
    SheetNames names;
    // Cell D1 gets the bare file name: "/a/b.tab" becomes "b.tab".
    WorkbookSheets::writeBoardSheet(writer, names.add(table.boardName()), QFileInfo(table.fileName()).fileName(),
                                    table);
    return writer.commit(error);
}
