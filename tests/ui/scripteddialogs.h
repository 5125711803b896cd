#pragma once

#include "ui/common/dialogs.h"

#include <QDialog>
#include <QPrinter>
#include <QQueue>
#include <QStringList>

#include <functional>

// Answers the window's dialogs from a script and records what was asked.
// Install it in a test's init() and remove it in cleanup().
class ScriptedDialogs : public Dialogs
{
public:
    QQueue<QMessageBox::StandardButton> answers; // for ask(); No when empty
    QQueue<QString> fileNames;                   // for the file dialogs; "" (cancel) when empty
    QStringList questions;                       // every ask() text, in order
    QStringList questionTitles;                  // the title of each question, "" for the program's own
    QStringList messages;                        // every inform() text, in order
    QStringList fileDialogTitles;
    std::function<void()> onQuestion;            // runs as each question is asked
    QStringList fileDialogDirectories;           // the folder or proposed name of each file dialog
    QList<QMessageBox::StandardButtons> buttons; // the buttons of every ask(), in order
    std::function<int(QDialog *)> onModal;       // answers runModal(); Rejected when unset
    QStringList modalDialogs;                    // the class of each dialog run modally, in order
    QQueue<QString> printerFiles;                // for choosePrinter(): a PDF to print to; cancel when empty

    ScriptedDialogs() { Dialogs::install(this); }
    ~ScriptedDialogs() override { Dialogs::install(nullptr); }

    QMessageBox::StandardButton ask(QWidget *, const QString &text, QMessageBox::StandardButtons offered,
                                    QMessageBox::Icon) override
    {
        questions << text;
        questionTitles << QString();
        if (onQuestion)
            onQuestion();
        buttons << offered;
        return answers.isEmpty() ? QMessageBox::No : answers.dequeue();
    }
    QMessageBox::StandardButton askTitled(QWidget *parent, const QString &title, const QString &text,
                                          QMessageBox::StandardButtons offered, QMessageBox::Icon icon) override
    {
        const QMessageBox::StandardButton answer = ask(parent, text, offered, icon);
        questionTitles.last() = title;
        return answer;
    }
    void inform(QWidget *, const QString &text, QMessageBox::Icon) override { messages << text; }
    QString getSaveFileName(QWidget *, const QString &title, const QString &directory, const QString &,
                            const QString &) override
    {
        fileDialogTitles << title;
        fileDialogDirectories << directory;
        return fileNames.isEmpty() ? QString() : fileNames.dequeue();
    }
    QString getOpenFileName(QWidget *, const QString &title, const QString &directory, const QString &,
                            const QString &) override
    {
        fileDialogTitles << title;
        fileDialogDirectories << directory;
        return fileNames.isEmpty() ? QString() : fileNames.dequeue();
    }
    int runModal(QDialog *dialog) override
    {
        modalDialogs << QString::fromLatin1(dialog->metaObject()->className());
        return onModal ? onModal(dialog) : int(QDialog::Rejected);
    }
    bool choosePrinter(QWidget *, QPrinter *printer) override
    {
        if (printerFiles.isEmpty())
            return false;
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printerFiles.dequeue());
        return true;
    }
};
