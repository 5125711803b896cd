#pragma once

#include <QString>

#include <functional>
#include <memory>

class BookOutput;

// A file format of the wiring book: what its export says to the user
// and how its output is made. The window's export actions and the batch
// tool's export commands are made from the list of them (bookformats.h).
struct BookFormat
{
    // The batch tool's command is "export-" + id.
    QString id;
    // The window's action: its object name (saved toolbars and the tests
    // look it up) and caption.
    QString actionName;
    QString caption;
    // The save dialog: its title, filter and the suffix a name without one
    // gets.
    QString question;
    QString filter;
    QString suffix;
    // The batch tool's help below the command's usage line, indented as
    // the rest of the help.
    QString commandLineHelp;
    // Drawing pages needs fonts and so the GUI application object.
    bool needsGuiApplication = false;
    // The output that writes the format to targetPath; the export calls it
    // on its worker thread.
    std::function<std::unique_ptr<BookOutput>(const QString &targetPath)> makeOutput;
};
