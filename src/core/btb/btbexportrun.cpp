/*
 * Exports a project's boards and system entries into a driver table, with progress steps,
 * cancelling, a file lock and an optional backup. start() collects the walk, the input files and
 * the panel kind from the project, and run() then works from these members without asking the
 * project again. run() checks the output path, takes the lock, reads all its input, changes the
 * table in memory and writes it last. Until that write, a failure or a cancel leaves the table on
 * disk unchanged.
 */
#include "core/btb/btbexportrun.h"

#include "core/book/exportsteps.h"
#include "core/btb/exportboard.h"
#include "core/btb/inifile.h"
#include "core/btb/systemdrivers.h"
#include "core/common/documentsource.h"
#include "core/common/userprompt.h"
#include "core/doc/signaltable.h"
#include "core/project/exportinputs.h"
#include "core/project/project.h"
#include "core/settings/appsettings.h"
#include "core/text/backupfile.h"
#include "core/text/filelock.h"
#include "core/text/outputpath.h"

BtbExportRun::BtbExportRun(Project &project, DocumentSource &documents, UserPrompt &prompt, const AppSettings &settings,
                           Mode mode)
    : m_project(project),
      m_documents(documents),
      m_prompt(prompt),
      m_settings(settings),
      m_mode(mode),
      m_lockWaitMs(FileLock::kExportWaitMs)
{
}

bool BtbExportRun::start()
{
    const Mode mode = m_mode;
    m_walk = m_project.boardWalk(&m_prompt);
    m_inputs = exportInputFiles(m_project, m_settings);
    m_panelKind = m_project.panelKind();
    // One step for each board of the walk, skipped ones included, and one for writing the file: 4
    // boards make 5 steps.
    m_stepCount = int(m_walk.size()) + 1;
    if (!m_walk.isEmpty())
        return true;
    // Saving says "неоходимы", adding "необходимы": both texts are kept as users know them.
    m_prompt.showMessage(mode == Save
                                 ? QStringLiteral("Для экспорта неоходимы имена файлов для всех плат в проекте!")
                                 : QStringLiteral("Для экспорта необходимы имена файлов для всех плат в проекте!"));
    return false;
}

bool BtbExportRun::exportBoards(IniFile &ini, ExportSteps &steps, QStringList *unwritable, int *exported)
{
    bool eraseFirst = m_mode == Save;
    int canCount = 0;
    for (const BoardPlacement &placement : std::as_const(m_walk)) {
        // A null document after a failed read ends the export; without a failed read it means a
        // board to skip.
        SignalTable *document = m_documents.documentForFile(placement.fileName);
        if (!document && m_documents.lastReadFailed())
            return false;
        // Asked again after the read, so that a cancel made meanwhile stops the run before this
        // board's entries are added.
        if (isCancelled())
            return false;
        // A board without a document is skipped and takes no CAN number;
        // the sections are emptied only with the first board of the walk.
        if (document) {
            // Only boards that have a document and sit on the CAN bus advance the count, from 1 in
            // walk order; others get 0.
            const int canNumber = placement.isOnCanBus() ? ++canCount : 0;
            exportBoardToBtb(*document, placement, canNumber, eraseFirst, ini, m_prompt, unwritable);
            ++*exported;
        }
        // Cleared after the first placement even if it was skipped, so no later board can empty
        // the sections.
        eraseFirst = false;
        if (!steps.step())
            return false;
    }
    return true;
}

// Common exit for failures that need a message. It drops the walk, so a new start() is needed
// before the next run().
ProjectRun::Result BtbExportRun::fail(const QString &message)
{
    m_walk.clear();
    m_prompt.showMessage(message);
    return failed();
}

bool BtbExportRun::run(const QString &fileName)
{
    // The step callback is empty, which ExportSteps allows, but the cancel flag is still watched.
    // The bool result does not tell a cancelled run from a failed one.
    ExportSteps steps(nullptr, cancelFlag());
    DirectCalls calls;
    return run(fileName, steps, calls).status == Result::Status::Done;
}

ProjectRun::Result BtbExportRun::run(const QString &fileName, ExportSteps &steps, MainThread &)
{
    if (m_walk.isEmpty())
        return failed();
    QString error;
    const QStringList &inputs = m_inputs;
    // Both checks come before the lock and before any reading. The backup path matters only when
    // backups are kept.
    if (!checkOutputPath(fileName, inputs, &error)
        || (m_settings.keepBackups && !BackupFile::check(fileName, inputs, &error)))
        return fail(error);
    // Held from the first read of the table to its last write, questions
    // included, so that two runs never lose each other's entries.
    FileLock lock(fileName);
    if (!lock.tryLock(m_lockWaitMs, &error))
        return fail(error);
    SystemSignalFiles signalFiles;
    // The signal files are read before the boards, so an unreadable one ends the run before any
    // board is exported.
    if (!readSystemSignalFiles(m_settings, m_panelKind, &signalFiles, &error))
        return fail(error);
    for (const QString &warning : signalFiles.warnings)
        m_prompt.showMessage(warning);
    IniFile ini;
    if (!ini.load(fileName, &error))
        return fail(error);

    QStringList unwritable;
    int exported = 0;
    const bool boardsRead = exportBoards(ini, steps, &unwritable, &exported);
    m_walk.clear();
    // Asked before boardsRead, because a cancel also makes exportBoards() return false and would
    // otherwise be reported as a failure.
    if (isCancelled())
        return cancelled();
    if (!boardsRead)
        return failed();
    // A table without a single board of the project is never what the user meant.
    if (exported == 0)
        return fail(QStringLiteral("%1: ни одна плата проекта не экспортирована (нет ни одного файла "
                                   "сигналов), файл не записан")
                            .arg(fileName));

    // The system entries go in after the boards and add to the same list of refused names, so the
    // user gets one message for both.
    writeSystemDrivers(ini, m_prompt, signalFiles, &unwritable);
    if (!unwritable.isEmpty()) {
        m_prompt.showMessage(QStringLiteral("Не записаны в %1 (в имени стоит \"=\", \"[\", \"]\", \";\" "
                                            "или управляющий символ, в значении — управляющий символ; "
                                            "контроллер прочёл бы их иначе):\n")
                                     .arg(fileName)
                             + unwritable.join(QLatin1Char('\n')));
    }
    const auto writeTable = [&](QString *writeError) { return ini.save(fileName, writeError); };
    // Last point at which a cancel is honoured. The message above may have stayed open for a
    // while, so the flag is read once more before the disk is touched.
    if (isCancelled())
        return cancelled();
    if (!BackupFile::writeKeeping(fileName, m_settings.keepBackups, inputs, writeTable, &error))
        return fail(error);
    // The result is ignored on purpose: the file is already written, so a cancel arriving now must
    // not turn the run into a cancelled one.
    steps.step();
    return done();
}

ProjectRun::FileQuestion BtbExportRun::fileQuestion() const
{
    FileQuestion question;
    // "Добавить в .btb" adds to the file it names: nothing is replaced there.
    question.kind = m_mode == Add ? FileQuestion::Kind::AddTo : FileQuestion::Kind::Save;
    question.filter = QStringLiteral("Файлы сигналов ЭЖ (*.btb);;Все файлы (*.*)");
    question.suffix = QStringLiteral(".btb");
    return question;
}

QString BtbExportRun::doneNote(const QString &fileName) const
{
    return QStringLiteral("Таблица драйверов записана: %1").arg(fileName);
}
