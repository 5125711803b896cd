#pragma once

#include "core/btb/btbexportcommand.h"

#include <QObject>

class AppSettings;
class DocumentManager;
class Project;

// "Cохранить в формате ЭЖ" and "Добавить в .btb" in the window: the core
// command with the window's documents, dialogs and settings.
class BtbCommands : public QObject
{
    Q_OBJECT

public:
    // All of them must outlive the commands.
    BtbCommands(DocumentManager &documents, Project &project, const AppSettings &settings, QObject *parent = nullptr);

public slots:
    void saveToBtb() { run(BtbExportCommand::Save); }
    void addToBtb() { run(BtbExportCommand::Add); }

private:
    void run(BtbExportCommand::Mode mode);
    // The save dialog of both commands (.btb); empty when cancelled.
    QString askBtbFileName(BtbExportCommand::Mode mode);

    DocumentManager &m_documents;
    Project &m_project;
    const AppSettings &m_settings;
};
