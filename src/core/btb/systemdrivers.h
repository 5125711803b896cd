#pragma once

#include <QString>
#include <QStringList>

class AppSettings;
class IniFile;
class UserPrompt;

// The fixed entries of the controller's system driver SYS and operator panel
// driver RS_PULT, then one "Bits" entry per "name=value" line of the panel
// file and of the system signals file. An entry that exists already is
// confirmed through prompt first (No leaves it alone). Of several lines
// with the same name the value of the first is used.
//
// The panel file is the setting "PultBoshFileName" for panel kind 2, else
// "PultTokarFileName"; the system signals file is "SysFileName". Lines
// without "=" are skipped; names the controller would misread are not
// written but appended to *unwritable as "FILE:LINE: name".
//
// Returns false when a file cannot be read, with *error naming it; what was
// written to ini before stays (the panel bits too when only the system
// signals file fails).
bool WriteSystemDrivers(IniFile &ini, UserPrompt &prompt, const AppSettings &settings,
                        int pultKind, QStringList *unwritable, QString *error);

// The panel file of a panel kind: "Бош" (2) has its own, every other kind,
// none included, uses the lathe panel's.
QString panelFileFor(int pultKind, const AppSettings &settings);
