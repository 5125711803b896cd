#pragma once

#include <QString>

class Project;
class SignalTable;
class WorkbookWriter;

// The sheets of the exported workbook, laid out as the workbook import
// expects them:
//
// A board sheet: row 1 identifies the board ("Плата", type; "Файл", the
// table's file name; "Адрес", the base address in upper-case hexadecimal),
// row 2 holds the column headers "Разъём", "Контакт", "Сигнал", "Текст 2",
// "Комментарий" and "Бит", then one row per pin, connectors in table order.
// "Бит" is "byte.bit" for a pin that carries a bit, the fixed label for a
// fixed pin and empty for an information-only pin. Everything that cannot
// be changed (rows 1-2, "Бит", the signal and comment of a fixed pin) is
// grey and protected.
//
// The "Проект" sheet: the machine name, the kind and the board rows of the
// rack and the CAN bus, for reference only.
namespace WorkbookSheets {

inline const QString kProjectSheetName = QStringLiteral("Проект");

// fileName is what cell D1 shows.
void writeBoardSheet(WorkbookWriter &writer, const QString &sheetName, const QString &fileName,
                     const SignalTable &table);
void writeProjectSheet(WorkbookWriter &writer, const Project &project);

} // namespace WorkbookSheets
