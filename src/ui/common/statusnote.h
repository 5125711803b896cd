#pragma once

class QString;
class QWidget;

// A short note in the status bar of the main window that holds a widget:
// what a command wrote and where, or why a key was refused. Widgets outside
// a main window (tests that build a document window alone) show nothing.
namespace StatusNote {

void show(const QWidget *from, const QString &text);

// "Сохранено: <file>", said after a signal table was written.
QString savedNote(const QString &fileName);

} // namespace StatusNote
