/*
 * Reads a workbook into a preview of table edits on a worker, while the tables it is compared with
 * are fetched through the main thread. start() must come before run(): it copies the project's
 * rows and counts the steps, and run() compares against that copy. The preview is stored only when
 * the reading ended without an error or a cancel.
 */
#include "core/xlsx/xlsximportrun.h"

#include "core/book/exportsteps.h"

#include <QFileInfo>
#include <QThread>

XlsxImportRun::XlsxImportRun(const Project &project, TableSource &tables)
    : m_project(project),
      m_tables(tables)
{
}

bool XlsxImportRun::start()
{
    m_copy.adoptFileContent(m_project);
    m_stepCount = 2;
    // Two grids of 2 and 4 rows give 2 + 2 + 4 = 8 steps.
    for (const Project::Grid grid : m_copy.grids())
        m_stepCount += int(m_copy.rows(grid).size());
    return true;
}

ProjectRun::Result XlsxImportRun::run(const QString &path, ExportSteps &steps, MainThread &mainThread)
{
    RunTables tables(mainThread, m_tables);
    QString error;
    XlsxImportPreview preview;
    if (!XlsxImport::preview(path, m_copy, tables, &preview, &error, &steps))
        return failed(error);
    if (isCancelled())
        return cancelled();
    m_preview = std::move(preview);
    return done();
}

ProjectRun::FileQuestion XlsxImportRun::fileQuestion() const
{
    FileQuestion question;
    question.kind = FileQuestion::Kind::Open;
    question.title = QStringLiteral("Импортировать из Excel");
    question.proposal = QFileInfo(m_project.projectFile()).absolutePath();
    question.filter = QStringLiteral("Книги Excel (*.xlsx);;All Files  (*.*)");
    question.suffix = QStringLiteral(".xlsx");
    return question;
}

std::unique_ptr<SignalTable> RunTables::read(const QString &fileName, QString *problem)
{
    std::unique_ptr<SignalTable> table;
    QString said;
    // Taken outside the lambda, where currentThread() would name the main thread instead.
    QThread *reader = QThread::currentThread();
    // The table is made on the main thread and goes to the reader's.
    const bool called = m_mainThread.call([&] {
        table = m_tables.read(fileName, &said);
        // A QObject can be moved only from the thread it lives in, so the move belongs inside the
        // call.
        if (table)
            table->moveToThread(reader);
    });
    // *problem is left untouched on this path.
    if (!called)
        return nullptr;
    *problem = said;
    return table;
}
