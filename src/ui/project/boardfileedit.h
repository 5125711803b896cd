#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// The file-name editor that the project window lays over a board grid
// (rackFileEdit, canFileEdit): a line edit with a browse button. The button only asks for
// the dialog; the window runs it and decides what becomes of the name, so
// that nothing typed into the line edit reaches the grid.
class BoardFileEdit : public QWidget
{
    Q_OBJECT

public:
    explicit BoardFileEdit(QWidget *parent = nullptr);

    QString fileName() const;
    void setFileName(const QString &fileName);
    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *browseButton() const { return m_button; }

signals:
    void browseRequested();
    // The keyboard focus left the editor for another widget of the same
    // window. A modal dialog or another window taking the
    // activation does not count: the editor is still in use then.
    void exited();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit;
    QToolButton *m_button;
};
