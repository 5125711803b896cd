/*
 * A line edit that answers its browse request by opening a file dialog and writing the chosen name
 * back into itself.
 */
#include "ui/settings/filenameedit.h"

#include "ui/common/dialogs.h"

#include <QFileInfo>

FileNameEdit::FileNameEdit(const QString &dialogTitle, const QString &filter, const QString &defaultExtension,
                           QWidget *parent)
    : BrowseLineEdit(dialogTitle, 2, parent),
      m_dialogTitle(dialogTitle),
      m_filter(filter),
      m_defaultExtension(defaultExtension)
{
    connect(this, &BrowseLineEdit::browseRequested, this, &FileNameEdit::browse);
}

void FileNameEdit::browse()
{
    const QFileInfo current(fileName());
    // A field holding "C:/p/a.pl" opens the dialog in "C:/p"; an empty field names no folder.
    const QString folder = fileName().isEmpty() ? QString() : current.absolutePath();
    const QString chosen =
            Dialogs::instance().getOpenFileName(window(), m_dialogTitle, folder, m_filter, m_defaultExtension);
    // A cancelled dialog gives an empty name and must not wipe the field.
    if (!chosen.isEmpty())
        setFileName(chosen);
}
