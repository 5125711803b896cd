#pragma once

#include <QMessageBox>
#include <QString>

class QDialog;
class QPrinter;
class QWidget;

// Every modal dialog of the window layer goes through this interface: the
// message boxes, the file and print dialogs and the rooms' own dialogs, so
// that tests can answer them from a script.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // A modal question; returns the button chosen (Cancel or No when the
    // box was closed otherwise).
    virtual QMessageBox::StandardButton ask(QWidget *parent, const QString &text, QMessageBox::StandardButtons buttons,
                                            QMessageBox::Icon icon) = 0;
    // The same under a title of its own (the name of the file the question
    // is about, say) in place of the program's name.
    virtual QMessageBox::StandardButton askTitled(QWidget *parent, const QString &title, const QString &text,
                                                  QMessageBox::StandardButtons buttons, QMessageBox::Icon icon)
    {
        Q_UNUSED(title);
        return ask(parent, text, buttons, icon);
    }
    // A modal message with an OK button.
    virtual void inform(QWidget *parent, const QString &text, QMessageBox::Icon icon) = 0;
    // The same with a second, smaller text under the message (the file it
    // is about, say). Dialogs without one show both texts as one.
    virtual void inform(QWidget *parent, const QString &text, const QString &informativeText, QMessageBox::Icon icon)
    {
        inform(parent, text + QLatin1Char('\n') + informativeText, icon);
    }
    // File dialogs; an empty result means cancelled. filter uses Qt's
    // "Name (*.ext);;Other (*)" form. directory is a folder to start in, or
    // a file name to propose (in its folder).
    virtual QString getSaveFileName(QWidget *parent, const QString &title, const QString &directory,
                                    const QString &filter, const QString &defaultSuffix) = 0;
    virtual QString getOpenFileName(QWidget *parent, const QString &title, const QString &directory,
                                    const QString &filter, const QString &defaultSuffix) = 0;
    // A save dialog for a file that the command adds to rather than
    // replaces: choosing an existing file asks no overwrite question.
    virtual QString getFileToAddTo(QWidget *parent, const QString &title, const QString &directory,
                                   const QString &filter, const QString &defaultSuffix)
    {
        return getSaveFileName(parent, title, directory, filter, defaultSuffix);
    }

    // Runs a dialog of the window modally (a room's own dialog, the print
    // preview) and returns its result, QDialog::Accepted or Rejected.
    virtual int runModal(QDialog *dialog) = 0;
    // The system's print dialog, which sets up printer; false when
    // cancelled.
    virtual bool choosePrinter(QWidget *parent, QPrinter *printer) = 0;

    // The dialogs in use: real ones unless a test installed its own.
    static Dialogs &instance();
    // Installs replacement dialogs (not owned); nullptr restores the real ones.
    static void install(Dialogs *dialogs);

    // Shorthands over instance().
    static bool askYesNo(QWidget *parent, const QString &text);
    // The same question with "Да для всех" and "Нет для всех" besides Yes
    // and No (QMessageBox::YesToAll, NoToAll), for a run of many.
    static QMessageBox::StandardButton askYesNoForAll(QWidget *parent, const QString &text);
    // "Открыть только для чтения" or cancel, for a file another program
    // holds; asked as ask() with Open and Cancel.
    static bool askOpenReadOnly(QWidget *parent, const QString &text);
    static void message(QWidget *parent, const QString &text);
    // A message about one file: the text as it is, the file beneath it.
    static void messageAboutFile(QWidget *parent, const QString &text, const QString &fileName);
    static void error(QWidget *parent, const QString &text);
};
