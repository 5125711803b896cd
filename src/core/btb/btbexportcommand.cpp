/*
 * Exports the boards of a project and then its system driver entries into one driver table.
 * start() takes the board walk and run() uses it up, so the two must be called in that order. All
 * entries gather in an IniFile in memory, and the file is written only by the save at the end of
 * run().
 */
#include "btbexportcommand.h"

#include "btb/exportboard.h"
#include "btb/inifile.h"
#include "btb/systemdrivers.h"
#include "common/documentsource.h"
#include "common/userprompt.h"
#include "doc/signaltable.h"
#include "project/project.h"

BtbExportCommand::BtbExportCommand(Project &project, DocumentSource &documents, UserPrompt &prompt,
                                   const AppSettings &settings)
    : m_project(project), m_documents(documents), m_prompt(prompt), m_settings(settings)
{
}

bool BtbExportCommand::start(Mode mode)
{
    m_mode = mode;
    m_walk = m_project.boardWalk(&m_prompt);
    if (!m_walk.isEmpty())
        return true;
    // The two commands have always differed by this one letter.
    m_prompt.showMessage(mode == Save
            ? QStringLiteral("Для экспорта неоходимы имена файлов для всех плат в проекте!")
            : QStringLiteral("Для экспорта необходимы имена файлов для всех плат в проекте!"));
    return false;
}

bool BtbExportCommand::exportBoards(IniFile &ini, QStringList *unwritable)
{
    bool eraseFirst = m_mode == Save;
    int canCount = 0;
    for (const BoardPlacement &placement : std::as_const(m_walk)) {
        SignalTable *document = m_documents.DocumentForFile(placement.fileName);
        // A null document has two meanings: after a failed read the whole export ends, otherwise
        // the board simply has no document and is passed over.
        if (!document && m_documents.lastReadFailed())
            return false;
        // A board without a document is skipped and takes no CAN number;
        // the sections are emptied only with the first board of the walk.
        if (document) {
            // CAN numbers start at 1 and follow the walk. Boards on the bus, off it and on it
            // again get 1, 0 and 2.
            const int canNumber = placement.isOnCanBus() ? ++canCount : 0;
            ExportBoardToBtb(*document, placement, canNumber, eraseFirst, ini, m_prompt, unwritable);
        }
        eraseFirst = false;
    }
    return true;
}

bool BtbExportCommand::run(const QString &fileName)
{
    if (m_walk.isEmpty())
        return false;
    IniFile ini;
    QString error;
    if (!ini.load(fileName, &error)) {
        m_prompt.showMessage(error);
        return false;
    }
    QStringList unwritable;
    const bool boardsRead = exportBoards(ini, &unwritable);
    // The walk is spent whether or not the boards were read, so another run() needs a new start().
    // A failed load above returns earlier and leaves the walk in place.
    m_walk.clear();
    if (!boardsRead)
        return false;

    const bool signalFilesRead = WriteSystemDrivers(ini, m_prompt, m_settings, m_project.pultKind(),
                                                    &unwritable, &error);
    // The message does not end the run: the table is still saved below, and the failure shows in
    // the return value.
    if (!signalFilesRead)
        m_prompt.showMessage(error);
    // Refused names are only reported; the other entries are saved all the same.
    if (!unwritable.isEmpty()) {
        m_prompt.showMessage(QStringLiteral("Не записаны в %1 (в имени стоит \"=\", \"[\", \"]\", \";\" "
                                            "или перевод строки, контроллер прочёл бы его иначе):\n")
                                     .arg(fileName)
                             + unwritable.join(QLatin1Char('\n')));
    }
    if (!ini.save(fileName, &error)) {
        m_prompt.showMessage(error);
        return false;
    }
    return signalFilesRead;
}
