#pragma once

#include "core/project/boardplacement.h"
#include "core/project/projectkinds.h"
#include "core/run/projectrun.h"
#include "core/settings/appsettings.h"

#include <QString>
#include <QStringList>

class IniFile;
class DocumentSource;
class Project;
class UserPrompt;

// The two commands that write the driver and bit table of a whole project:
// "Cохранить в формате ЭЖ" replaces the board entries of the file,
// "Добавить в .btb" adds to them. A ProjectRun: the window shows its file
// dialog between start() and run() and runs it on a worker.
//
// run() locks the table, reads the panel and system signal files and the
// table once, exports every board of the project's walk and then the system
// and panel entries, and writes the file once, atomically: nothing is
// written before the end, and a failure leaves the file on disk as it was.
// Everything the commands say goes through prompt.
class BtbExportRun : public ProjectRun
{
public:
    enum Mode {
        Save, // "Cохранить в формате ЭЖ": the first board of the walk empties the board sections
        Add,  // "Добавить в .btb"
    };

    // All references must outlive the command; the settings are copied.
    BtbExportRun(Project &project, DocumentSource &documents, UserPrompt &prompt, const AppSettings &settings,
                 Mode mode = Save);

    // Takes the project's board walk. Returns false, after the command's
    // message, when there is none (the walk has named a row without file
    // name); nothing more is to be done then.
    bool start() override;
    bool start(Mode mode)
    {
        m_mode = mode;
        return start();
    }
    // One step per board of the walk and one for the file.
    int stepCount() const override { return m_stepCount; }

    // Runs the command into fileName after a successful start(). Returns
    // false, after a message naming the file, when the output is refused
    // (not a regular file, or one of the inputs; the same for its backup
    // FILE.bak when backups are kept), when another program holds
    // the table's lock longer than the lock wait, when a file cannot be read
    // or written, or when not a single board of the project was exported.
    // Every failure leaves the file on disk as it was, and so does a cancel.
    // The messages go through the prompt: a failed result carries no error.
    Result run(const QString &fileName, ExportSteps &steps, MainThread &mainThread) override;
    // The same on the calling thread; true when the file was written.
    bool run(const QString &fileName);

    FileQuestion fileQuestion() const override;
    QString doneNote(const QString &fileName) const override;

    // How long run() waits for the table's lock (FileLock::kExportWaitMs).
    void setLockWait(int milliseconds) { m_lockWaitMs = milliseconds; }

private:
    bool exportBoards(IniFile &ini, ExportSteps &steps, QStringList *unwritable, int *exported);
    Result fail(const QString &message);

    Project &m_project;
    DocumentSource &m_documents;
    UserPrompt &m_prompt;
    const AppSettings m_settings;
    Mode m_mode = Save;
    BoardWalk m_walk;
    // Taken by start(): the run reads neither the project nor its rows.
    QStringList m_inputs;
    PanelKind m_panelKind{};
    int m_stepCount = 1;
    int m_lockWaitMs;
};
