#pragma once

#include "project/boardplacement.h"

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
// run() reads the table once, exports every board of the project's walk and
// then the system and panel entries, and writes the file once, atomically:
// nothing is written before the end, and a failure leaves the file on disk as
// it was. Everything the commands say goes through prompt.
class BtbExportCommand
{
public:
    enum Mode {
        Save, // "Cохранить в формате ЭЖ": the first board of the walk empties the board sections
        Add,  // "Добавить в .btb"
    };

    // All references must outlive the command.
    BtbExportCommand(Project &project, DocumentSource &documents, UserPrompt &prompt,
                     const AppSettings &settings);

    // Takes the project's board walk. Returns false, after the command's
    // message, when there is none (the walk has named a row without file
    // name); nothing more is to be done then.
    bool start(Mode mode);

    // Runs the command into fileName after a successful start(). Returns
    // false when a file could not be read or written (the message names the
    // file): a document that cannot be read, or the table itself, stops the
    // command before anything is written; an unreadable panel or system
    // signals file still lets everything produced before it be written.
    bool run(const QString &fileName);

private:
    bool exportBoards(IniFile &ini, QStringList *unwritable);

    Project &m_project;
    DocumentSource &m_documents;
    UserPrompt &m_prompt;
    const AppSettings &m_settings;
    Mode m_mode = Save;
    BoardWalk m_walk;
};
