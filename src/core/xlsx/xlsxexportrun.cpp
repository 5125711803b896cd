/*
 * Exports the project to an .xlsx workbook in steps that can be cancelled. start() checks the
 * documents and fills the board lists; the run() that takes steps and a main thread does the work
 * from them, and the other run() wraps it for a caller that wants a plain bool. The target is
 * replaced in commit(), so a cancel or failure before that leaves it as it was. exportDocument()
 * stands apart: it writes one table without start(), steps or a project sheet.
 */
#include "core/xlsx/xlsxexportrun.h"

#include "core/common/documentsource.h"
#include "core/common/userprompt.h"
#include "core/doc/signaltable.h"
#include "core/project/project.h"
#include "core/text/outputpath.h"
#include "core/xlsx/sheetnames.h"
#include "core/xlsx/workbooksheets.h"
#include "core/xlsx/workbookwriter.h"

#include "core/book/exportsteps.h"

#include <QDir>
#include <QFileInfo>

XlsxExportRun::XlsxExportRun(Project &project, DocumentSource &documents, UserPrompt &prompt,
                             const QStringList &inputFiles)
    : m_project(project),
      m_documents(documents),
      m_prompt(prompt),
      m_inputFiles(inputFiles)
{
}

bool XlsxExportRun::start()
{
    // A start that fails leaves both lists empty, since they are filled after every document has
    // been found. Entry i of each belongs to the same board.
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

bool XlsxExportRun::run(const QString &targetPath, const QStringList &inputFiles, QString *error)
{
    // Kept in the member because the overload called below takes no input files and checks the
    // target against m_inputFiles.
    m_inputFiles = inputFiles;
    ExportSteps steps(nullptr, cancelFlag());
    DirectCalls calls;
    const Result result = run(targetPath, steps, calls);
    *error = result.error;
    // A cancelled run gives false as well, so the return value alone doesn't tell it from a
    // failure.
    return result.status == Result::Status::Done;
}

// Takes one step for the project sheet, one per board and one for the save: 3 boards make 5 steps.
// Progress totals have to follow if a step is added.
ProjectRun::Result XlsxExportRun::run(const QString &targetPath, ExportSteps &steps, MainThread &mainThread)
{
    QString error;
    if (!checkOutputPath(targetPath, m_inputFiles, &error))
        return failed(error);
    WorkbookWriter writer(targetPath);
    SheetNames names;
    names.reserve(WorkbookSheets::kProjectSheetName);
    // The project belongs to the main thread; the writer waits meanwhile.
    if (!mainThread.call([&] { WorkbookSheets::writeProjectSheet(writer, m_project); }) || !steps.step())
        return cancelled();
    for (int i = 0; i < m_files.size(); ++i) {
        // Asked again rather than kept: a source may hold one document at a
        // time.
        const SignalTable *table = m_documents.documentForFile(m_files.at(i));
        // Tested before the null check, so that a document missing after a cancel counts as
        // cancelled and not as a failed export.
        if (isCancelled())
            return cancelled();
        if (!table)
            return failed(QStringLiteral("%1: документ платы недоступен, экспорт прерван").arg(m_files.at(i)));
        const QString sheet = names.add(m_locations.at(i) + QLatin1Char(' ') + table->boardName());
        WorkbookSheets::writeBoardSheet(writer, sheet, m_files.at(i), *table);
        if (!steps.step())
            return cancelled();
    }
    if (!writer.commit(&error))
        return failed(error);
    // The result is ignored: the workbook is already in place, so a cancel arriving now no longer
    // changes the outcome.
    steps.step();
    return done();
}

ProjectRun::FileQuestion XlsxExportRun::fileQuestion() const
{
    FileQuestion question;
    question.title = QStringLiteral("Экспортировать в Excel");
    question.filter = QStringLiteral("Книга Excel (*.xlsx);;Все файлы (*)");
    question.suffix = QStringLiteral("xlsx");
    // "<project>.xlsx" beside the project, or in the working folder while
    // the project has no name of its own.
    const QString project = m_project.projectFile();
    const QFileInfo info(project);
    // completeBaseName() drops just the last suffix, so a project "/work/a.b.c" proposes
    // "/work/a.b.xlsx".
    question.proposal = project == QLatin1String(Project::kNoNameFile)
            ? QStringLiteral("signals.xlsx")
            : info.dir().filePath(info.completeBaseName() + QStringLiteral(".xlsx"));
    return question;
}

QString XlsxExportRun::doneNote(const QString &targetPath) const
{
    return QStringLiteral("Книга Excel записана: %1").arg(targetPath);
}

bool XlsxExportRun::exportDocument(const SignalTable &table, const QString &targetPath, const QStringList &inputFiles,
                                   QString *error)
{
    if (!checkOutputPath(targetPath, inputFiles, error))
        return false;
    // No name is reserved here, because this workbook has no project sheet to clash with.
    WorkbookWriter writer(targetPath);
    SheetNames names;
    WorkbookSheets::writeBoardSheet(writer, names.add(table.boardName()), QFileInfo(table.fileName()).fileName(),
                                    table);
    return writer.commit(error);
}
