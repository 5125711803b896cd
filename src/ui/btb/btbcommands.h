#pragma once

#include "btb/btbexportcommand.h"

class MainForm;
class Project;

// "Cохранить в формате ЭЖ" and "Добавить в .btb" in the window: the
// core command with the window's documents, dialogs and settings.
namespace BtbCommands {

void run(MainForm *form, Project *project, BtbExportCommand::Mode mode);

} // namespace BtbCommands
