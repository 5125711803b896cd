#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// A file name field: a line edit with a "..." browse button beside it. The
// button only asks for a dialog (browseRequested); what runs it and what
// becomes of the chosen name is the owner's affair. The widget's focus
// goes to the line edit.
class BrowseLineEdit : public QWidget
{
    Q_OBJECT

public:
    // buttonHint: the button's tool tip; gap: pixels between the line edit
    // and the button.
    BrowseLineEdit(const QString &buttonHint, int gap, QWidget *parent = nullptr);

    QString fileName() const;
    void setFileName(const QString &fileName);
    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *browseButton() const { return m_button; }

signals:
    void browseRequested();

private:
    QLineEdit *m_edit;
    QToolButton *m_button;
};
