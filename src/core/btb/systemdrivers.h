#pragma once

#include "core/project/projectkinds.h"

#include <QString>
#include <QStringList>

class AppSettings;
class IniFile;
class UserPrompt;

// The panel file of the project's panel kind and the system signals file,
// read whole before a command writes anything, so that a file that cannot
// be read stops the command with the table on disk untouched.
struct SystemSignalFiles
{
    QString panelPath;
    QStringList panelLines;
    QString systemPath;
    QStringList systemLines;
    // Files read as code page 1251 that might be UTF-8, one note each.
    QStringList warnings;
};

// Reads both files. The panel file is the setting "PultBoshFileName" for
// panel kind 2, else "PultTokarFileName"; the system signals file is
// "SysFileName". Returns false with *error naming the file (or the setting,
// when it is empty or "0") when one cannot be read.
bool readSystemSignalFiles(const AppSettings &settings, PanelKind panelKind, SystemSignalFiles *files, QString *error);

// The fixed entries of the controller's system driver SYS and operator panel
// driver RS_PULT, then one "Bits" entry per "name=value" line of the panel
// file and of the system signals file. An entry that exists already is
// confirmed through prompt first (No leaves it alone). Of several lines
// with the same name the value of the first is used.
//
// Lines without "=" are skipped; lines the controller would misread (a name
// failing BtbNames::isSafeBitName, a value failing BtbNames::isSafeValue)
// are not written but appended to *unwritable as "FILE:LINE: name".
void writeSystemDrivers(IniFile &ini, UserPrompt &prompt, const SystemSignalFiles &files, QStringList *unwritable);

// The panel file of a panel kind: the Bosch panel has its own, every other
// kind, none included, uses the lathe panel's.
QString panelFileFor(PanelKind panelKind, const AppSettings &settings);
