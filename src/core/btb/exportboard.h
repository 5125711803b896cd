#pragma once

#include <QString>
#include <QStringList>

class BtbTable;
class IniFile;
class SignalTable;
struct BoardPlacement;
class UserPrompt;

// Writes the entries of one board into the driver and bit table held in ini:
// the identification in "Tavrimore", the board's driver type, its input and
// output drivers (with the first free name In_X, In_X_1, ..., no question
// asked) and one "Bits" entry per normal pin with a name. A signal that
// exists already is confirmed through prompt: Yes overwrites it, No adds it
// under the first free name NAME_k. With eraseFirst the sections "Type
// driver", "Drivers" and "Bits" are emptied first.
//
// placement says where the board sits; canNumber is its number among the
// CAN boards of the export (1, 2, ...), 0 for a rack board. A CAN board's
// driver type is the location name with that number, and its drivers take
// the number as their address; a rack board's take its base address.
// Entries that the controller would misread (names failing isSafeBitName,
// comments failing isSafeValue, a board name that cannot make a driver key)
// are not written; each is appended to *unwritable as "board, connector,
// pin: name" (or "board: driver") for the caller to report. A driver that
// is not written takes its bits with it.
void exportBoardToBtb(const SignalTable &document, const BoardPlacement &placement, int canNumber, bool eraseFirst,
                      IniFile &ini, UserPrompt &prompt, QStringList *unwritable);
// The same entries, written to table as they come and nothing erased.
void exportBoardToBtb(const SignalTable &document, const BoardPlacement &placement, int canNumber, BtbTable &table,
                      UserPrompt &prompt, QStringList *unwritable);

namespace BtbNames {

// The key of a signal: blanks and control characters removed at both ends,
// every inner blank replaced by "_".
QString bitName(const QString &signal);

// A key the controller reads back as the same signal: no "=", "[", "]",
// ";" and no control character (line breaks included) anywhere in it.
bool isSafeBitName(const QString &name);

bool hasControlCharacter(const QString &text);

// A value the controller reads back as written: no control character but
// the tab.
bool isSafeValue(const QString &value);

// A name or value for messages, its control characters made visible.
QString shown(const QString &name);

} // namespace BtbNames
