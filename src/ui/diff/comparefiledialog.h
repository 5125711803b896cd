#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

// "Сравнить с файлом": what to compare a document with. Its own file on
// disk (what changed since it was saved) is chosen when there is one; its
// ".bak" (what the last save changed) and any other table file are the
// other choices. Choices without a file are disabled.
class CompareFileDialog : public QDialog
{
    Q_OBJECT

public:
    // documentFile: the document's file, empty for a document that has none.
    explicit CompareFileDialog(const QString &documentFile, QWidget *parent = nullptr);

    // The file to compare with; empty while none is chosen.
    QString chosenFile() const;

    QRadioButton *savedChoice() const { return m_saved; }
    QRadioButton *backupChoice() const { return m_backup; }
    QRadioButton *otherChoice() const { return m_other; }

private:
    void browse();
    void updateOk();

    QString m_documentFile;
    QString m_backupFile;
    QRadioButton *m_saved;
    QRadioButton *m_backup;
    QRadioButton *m_other;
    QLineEdit *m_otherFile;
    QToolButton *m_browse;
    QDialogButtonBox *m_buttons;
};
