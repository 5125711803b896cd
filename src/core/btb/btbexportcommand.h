#pragma once

#include "core/project/boardplacement.h"

#include <QString>
#include <QStringList>

class AppSettings;
class IniFile;
class DocumentSource;
class Project;
class UserPrompt;

// The two commands that write the driver and bit table of a whole project:
// "Cохранить в формате ЭЖ" replaces the board entries of the file,
// "Добавить в .btb" adds to them. The work is split in two so that the
// window can show its file dialog in between:
//
//   BtbExportCommand command(project, documents, prompt, settings);
//   if (command.start(BtbExportCommand::Save)) {
//       const QString file = ...the save dialog...;
//       if (!file.isEmpty())
//           command.run(file);
//   }
//
// run() locks the table, reads the panel and system signal files and the
// table once, exports every board of the project's walk and then the system
// and panel entries, and writes the file once, atomically: nothing is
// written before the end, and a failure leaves the file on disk as it was.
// Everything the commands say goes through prompt.
class BtbExportCommand
{
public:
    enum Mode {
        Save, // "Cохранить в формате ЭЖ": the first board of the walk empties the board sections
        Add,  // "Добавить в .btb"
    };

    // All references must outlive the command.
    BtbExportCommand(Project &project, DocumentSource &documents, UserPrompt &prompt, const AppSettings &settings);

    // Takes the project's board walk. Returns false, after the command's
    // message, when there is none (the walk has named a row without file
    // name); nothing more is to be done then.
    bool start(Mode mode);

    // Runs the command into fileName after a successful start(). Returns
    // false, after a message naming the file, when the output is refused
    // (not a regular file, or one of the inputs; the same for its backup
    // FILE.bak when backups are kept), when another program holds
    // the table's lock longer than the lock wait, when a file cannot be read
    // or written, or when not a single board of the project was exported.
    // Every failure leaves the file on disk as it was.
    bool run(const QString &fileName);

    // How long run() waits for the table's lock (FileLock::kExportWaitMs).
    void setLockWait(int milliseconds) { m_lockWaitMs = milliseconds; }

private:
    bool exportBoards(IniFile &ini, QStringList *unwritable, int *exported);
    bool fail(const QString &message);

    Project &m_project;
    DocumentSource &m_documents;
    UserPrompt &m_prompt;
    const AppSettings &m_settings;
    Mode m_mode = Save;
    BoardWalk m_walk;
    int m_lockWaitMs;
};
