#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// A file name field with a browse button that opens a file-open dialog
// (through Dialogs) with the field's filter and default extension.
class FileNameEdit : public QWidget
{
    Q_OBJECT

public:
    // filter in Qt's form: "Name (*.ext);;Other (*.*)".
    FileNameEdit(const QString &dialogTitle, const QString &filter, const QString &defaultExtension,
                 QWidget *parent = nullptr);

    QString fileName() const;
    void setFileName(const QString &fileName);
    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *browseButton() const { return m_button; }

private:
    void browse();

    QString m_dialogTitle;
    QString m_filter;
    QString m_defaultExtension;
    QLineEdit *m_edit;
    QToolButton *m_button;
};
