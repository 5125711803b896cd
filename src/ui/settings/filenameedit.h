#pragma once

#include "ui/common/browselineedit.h"

// A file name field whose browse button opens a file-open dialog (through
// Dialogs) with the field's filter and default extension.
class FileNameEdit : public BrowseLineEdit
{
    Q_OBJECT

public:
    // filter in Qt's form: "Name (*.ext);;Other (*.*)".
    FileNameEdit(const QString &dialogTitle, const QString &filter, const QString &defaultExtension,
                 QWidget *parent = nullptr);

private:
    void browse();

    QString m_dialogTitle;
    QString m_filter;
    QString m_defaultExtension;
};
