/*
 * Builds the table of project exports, in which each row joins an action name and a command to a
 * factory for the run. The rows are made on first use and stay in a static vector, so a pointer
 * returned by the lookup remains valid. Each factory call makes a new run, so the rows carry no
 * state from one export to the next.
 */
#include "formats/projectexports.h"

#include "core/book/bookexportrun.h"
#include "core/btb/btbexportrun.h"
#include "core/project/exportinputs.h"
#include "core/xlsx/xlsxexportrun.h"
#include "formats/bookformats.h"

namespace {

// The rows made here share one command and differ in mode and action name, so the command alone
// does not tell them apart.
ProjectExport btbExport(BtbExportRun::Mode mode, const QString &actionName)
{
    ProjectExport row;
    row.actionName = actionName;
    row.command = QStringLiteral("export-btb");
    // One answer may do for all the existing entries of the run, as the
    // batch tool's --on-existing does.
    row.answersForAll = true;
    // The mode is captured by value, because the factory is called long after this function has
    // returned.
    row.makeRun = [mode](Project &project, DocumentSource &documents, UserPrompt &prompt,
                         const AppSettings &settings) -> std::unique_ptr<ProjectRun> {
        return std::make_unique<BtbExportRun>(project, documents, prompt, settings, mode);
    };
    return row;
}

ProjectExport xlsxExport()
{
    ProjectExport row;
    row.actionName = QStringLiteral("ActionExportProjectToExcel");
    row.command = QStringLiteral("export-xlsx");
    row.makeRun = [](Project &project, DocumentSource &documents, UserPrompt &prompt,
                     const AppSettings &settings) -> std::unique_ptr<ProjectRun> {
        // The input files are worked out when the run is made, so they follow the project and
        // settings of that moment.
        return std::make_unique<XlsxExportRun>(project, documents, prompt, exportInputFiles(project, settings));
    };
    return row;
}

ProjectExport documentExport(const BookFormat &format)
{
    ProjectExport row;
    row.actionName = format.actionName;
    // An id of "pdf", for example, would give the command "export-pdf".
    row.command = QStringLiteral("export-") + format.id;
    // The closure holds its own copy of the format and does not depend on the reference passed in.
    row.makeRun = [format](Project &project, DocumentSource &documents, UserPrompt &prompt,
                           const AppSettings &settings) -> std::unique_ptr<ProjectRun> {
        auto run = std::make_unique<BookExportRun>(project, documents, prompt, format);
        run->setInputFiles(exportInputFiles(project, settings));
        return run;
    };
    return row;
}

QVector<ProjectExport> makeExports()
{
    QVector<ProjectExport> exports = {
        btbExport(BtbExportRun::Save, QStringLiteral("FileSaveBTBAction")),
        btbExport(BtbExportRun::Add, QStringLiteral("FileAddBTBAction")),
        xlsxExport(),
    };
    // A format added to bookFormats() gets its row here without a change to this function.
    for (const BookFormat &format : bookFormats())
        exports.append(documentExport(format));
    return exports;
}

} // namespace

const QVector<ProjectExport> &projectExports()
{
    static const QVector<ProjectExport> exports = makeExports();
    return exports;
}

const ProjectExport *findProjectExport(const QString &actionName)
{
    for (const ProjectExport &row : projectExports()) {
        if (row.actionName == actionName)
            return &row;
    }
    return nullptr;
}
