/*
 * Shows modal message boxes, file dialogs and the print dialog through one replaceable object. The
 * static shorthands fetch the current object from instance() and call its virtual methods, so
 * install() redirects them all at once. Until then a file-local implementation on Qt's widgets
 * answers, whose three file dialogs share one helper and differ in accept mode and options. Its
 * dialogs run an event loop of their own until answered, so timers and queued signals can still
 * fire while a caller waits.
 */
#include "ui/common/dialogs.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>

namespace {

class RealDialogs : public Dialogs
{
public:
    QMessageBox::StandardButton ask(QWidget *parent, const QString &text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::Icon icon) override
    {
        return askTitled(parent, QStringLiteral("Сигналы ЭЖ"), text, buttons, icon);
    }

    QMessageBox::StandardButton askTitled(QWidget *parent, const QString &title, const QString &text,
                                          QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) override
    {
        QMessageBox box(icon, title, text, buttons, parent);
        // The program's only Open button is the offer to read a file that
        // another program holds.
        if (QAbstractButton *open = box.button(QMessageBox::Open))
            open->setText(QStringLiteral("Открыть только для чтения"));
        // button() returns nullptr for a button the caller did not request, so a caption changes
        // only in boxes that show that button.
        if (QAbstractButton *yesToAll = box.button(QMessageBox::YesToAll))
            yesToAll->setText(QStringLiteral("Да для всех"));
        if (QAbstractButton *noToAll = box.button(QMessageBox::NoToAll))
            noToAll->setText(QStringLiteral("Нет для всех"));
        return QMessageBox::StandardButton(box.exec());
    }

    void inform(QWidget *parent, const QString &text, QMessageBox::Icon icon) override
    {
        QMessageBox box(icon, QStringLiteral("Сигналы ЭЖ"), text, QMessageBox::Ok, parent);
        box.exec();
    }

    void inform(QWidget *parent, const QString &text, const QString &informativeText, QMessageBox::Icon icon) override
    {
        QMessageBox box(icon, QStringLiteral("Сигналы ЭЖ"), text, QMessageBox::Ok, parent);
        box.setInformativeText(informativeText);
        box.exec();
    }

    QString getSaveFileName(QWidget *parent, const QString &title, const QString &directory, const QString &filter,
                            const QString &defaultSuffix) override
    {
        return runFileDialog(parent, title, directory, filter, defaultSuffix, QFileDialog::AcceptSave);
    }

    QString getOpenFileName(QWidget *parent, const QString &title, const QString &directory, const QString &filter,
                            const QString &defaultSuffix) override
    {
        return runFileDialog(parent, title, directory, filter, defaultSuffix, QFileDialog::AcceptOpen);
    }

    QString getFileToAddTo(QWidget *parent, const QString &title, const QString &directory, const QString &filter,
                           const QString &defaultSuffix) override
    {
        // Without this option a save dialog asks about overwriting when an existing file is
        // chosen, which would mislead where the file is kept and extended.
        return runFileDialog(parent, title, directory, filter, defaultSuffix, QFileDialog::AcceptSave,
                             QFileDialog::DontConfirmOverwrite);
    }

    int runModal(QDialog *dialog) override { return dialog->exec(); }

    bool choosePrinter(QWidget *parent, QPrinter *printer) override
    {
        QPrintDialog dialog(printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }

private:
    static QString runFileDialog(QWidget *parent, const QString &title, const QString &directory, const QString &filter,
                                 const QString &defaultSuffix, QFileDialog::AcceptMode mode,
                                 QFileDialog::Options options = {})
    {
        // directory may also propose a file name in an existing folder.
        const bool usable = QFileInfo::exists(directory) || QFileInfo(directory).dir().exists();
        // For "/data/new.txt" with no such file yet, the folder test still passes if /data exists,
        // and the name is proposed there. If the folder is missing too, an empty string leaves the
        // starting place to Qt.
        QFileDialog dialog(parent, title, usable ? directory : QString(), filter);
        dialog.setAcceptMode(mode);
        // setOptions replaces the whole set, so the dialog's present options are merged in to keep
        // them.
        dialog.setOptions(dialog.options() | options);
        // Open dialogs take typed names of files that do not exist yet too:
        // a board's signal table file is often named before it is written.
        dialog.setFileMode(QFileDialog::AnyFile);
        // Callers may pass the suffix as a filter pattern: "*.txt" loses the star, then the dot,
        // and becomes "txt"; a plain "txt" passes unchanged. Qt appends it to a typed name that
        // has no suffix.
        QString suffix = defaultSuffix;
        suffix.remove(QLatin1Char('*'));
        if (suffix.startsWith(QLatin1Char('.')))
            suffix.remove(0, 1);
        dialog.setDefaultSuffix(suffix);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().first();
    }
};

RealDialogs g_realDialogs;
Dialogs *g_dialogs = &g_realDialogs;

} // namespace

Dialogs &Dialogs::instance()
{
    return *g_dialogs;
}

void Dialogs::install(Dialogs *dialogs)
{
    // The pointer is kept without taking ownership, so an installed object must stay alive until
    // another install() call replaces it.
    g_dialogs = dialogs ? dialogs : &g_realDialogs;
}

bool Dialogs::askYesNo(QWidget *parent, const QString &text)
{
    // Every result other than Yes counts as a refusal, including the box being closed.
    return instance().ask(parent, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) == QMessageBox::Yes;
}

QMessageBox::StandardButton Dialogs::askYesNoForAll(QWidget *parent, const QString &text)
{
    // The answer is returned as it is: remembering a "for all" choice and skipping later questions
    // is up to the caller's loop.
    return instance().ask(parent, text,
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::YesToAll | QMessageBox::NoToAll,
                          QMessageBox::Question);
}

bool Dialogs::askOpenReadOnly(QWidget *parent, const QString &text)
{
    return instance().ask(parent, text, QMessageBox::Open | QMessageBox::Cancel, QMessageBox::Warning)
            == QMessageBox::Open;
}

void Dialogs::message(QWidget *parent, const QString &text)
{
    instance().inform(parent, text, QMessageBox::Information);
}

void Dialogs::error(QWidget *parent, const QString &text)
{
    instance().inform(parent, text, QMessageBox::Critical);
}

void Dialogs::messageAboutFile(QWidget *parent, const QString &text, const QString &fileName)
{
    // Uses the overload with two texts. An implementation that does not override it gets one text,
    // the message and the "Файл: ..." line joined by a line break.
    instance().inform(parent, text, QStringLiteral("Файл: %1").arg(fileName), QMessageBox::Information);
}
