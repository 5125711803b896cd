/*
 * Counts the errors of a project check and asks the user only when there are some. The check reads
 * tables through a temporary silent source, so the one message it leads to here is the closing
 * question.
 */
#include "ui/export/exportcheck.h"

#include "core/board/boardlibrary.h"
#include "core/check/projectcheck.h"
#include "ui/common/dialogs.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/projectdocumentsource.h"

#include <QGuiApplication>

namespace ExportCheck {

bool confirm(DocumentManager &documents, const Project &project)
{
    // The export itself reports the tables it cannot read; the check only
    // counts.
    documents.ensureBoardLibrary();
    // A silent source does not load the board library itself, hence the explicit call before it.
    ProjectDocumentSource source(documents, ProjectDocumentSource::Failures::Silent);
    const BoardLibrary noLibrary;
    const BoardLibrary *library = documents.boardLibrary() ? documents.boardLibrary() : &noLibrary;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const ProjectProblems problems = checkProject(project, source, *library);
    QGuiApplication::restoreOverrideCursor();
    int errors = 0;
    // Other severities are passed over: two errors and three notes ask about 2.
    for (const ProjectProblem &problem : problems)
        errors += problem.severity == ProjectProblem::Error ? 1 : 0;
    if (errors == 0)
        return true;
    const QString question =
            QStringLiteral(
                    "Проверка проекта нашла ошибок: %1 (\"Проверить проект\" покажет их).\nЭкспортировать всё равно?")
                    .arg(errors);
    // An answer other than Yes stops the export.
    return Dialogs::instance().ask(documents.dialogParent(), question, QMessageBox::Yes | QMessageBox::No,
                                   QMessageBox::Warning)
            == QMessageBox::Yes;
}

} // namespace ExportCheck
